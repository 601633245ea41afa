#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// A one-tap purchase from a list cell: buys the modification the cell on the same object shows.
class BuyCellButton : public engine::Component {
public:
    // The cell's buy button; its clicks run OnButtonClick. Optional: the scene may call it itself.
    engine::Handle<engine::Button> buyButton;

    void OnButtonClick();

    static void Describe(engine::reflect::TypeBuilder<BuyCellButton>& type);

protected:
    void Awake() override;
};
