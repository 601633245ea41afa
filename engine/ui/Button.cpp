/*
 * Turns a click with button 0, or a call to Press, into OnClick while the button is interactable,
 * and describes its properties for reflection.
 */
#include "engine/ui/Button.h"

#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.Button != 0) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Invoke();
}

void Button::Describe(reflect::TypeBuilder<Button>& type) {
    // TargetGraphic is exposed as a Handle, so lambdas convert around the accessors.
    type.Property("Interactable", &Button::Interactable, &Button::SetInteractable)
        .Property(
            "TargetGraphic", [](const Button& b) { return Handle<Graphic>(b.GetTargetGraphic()); },
            [](Button& b, Handle<Graphic> g) { b.SetTargetGraphic(g.Get()); });
}


}  // namespace engine
