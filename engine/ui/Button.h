#pragma once

#include "engine/rx/Observable.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

// Fires OnClick when clicked with the primary button while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> OnClick;
    Observable<Unit> OnClickAsObservable() { return OnClick.AsObservable(); }

    void OnPointerClick(PointerEventData& data) override;
    // A click from code, with the same checks.
    void Press();

    static void Describe(reflect::TypeBuilder<Button>& type);
};

}  // namespace engine
