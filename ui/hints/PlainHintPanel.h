#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/hints/IHintPanel.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// A plain detail panel for packed lists: the row's icon, name and
// description. Lists use it until their own buy panel is in place.
class PlainHintPanel : public engine::Component, public IHintPanel {
public:
    engine::Handle<engine::Text> _title;
    engine::Handle<engine::Text> _description;
    engine::Handle<engine::Image> _icon;

    void SetBuyItemSetter(IQueryObjectSetter* setter) override { buyItemSetter = setter; }
    IQueryObjectSetter* BuyItemSetter() const { return buyItemSetter; }
    void FillData(const std::shared_ptr<Modification>& modification) override;
    void InitGridCellsStretchersWidth(float width) override { stretchWidth = width; }
    bool BoostActive() const override { return boostActive; }

    const std::shared_ptr<Modification>& Shown() const { return shown; }
    float StretchWidth() const { return stretchWidth; }
    int Fills() const { return fills; }
    // A boost panel shown under the text (tests and future panels switch it).
    bool boostActive = false;

    static void Describe(engine::reflect::TypeBuilder<PlainHintPanel>& type);

private:
    IQueryObjectSetter* buyItemSetter = nullptr;
    std::shared_ptr<Modification> shown;
    float stretchWidth = 0;
    int fills = 0;
};
