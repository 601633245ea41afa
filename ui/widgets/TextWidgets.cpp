/*
 * Recolours tab labels as the selection moves, and blinks a caret image for a number field. The
 * colour switch remembers the last item, so a change touches only the old and new labels. The
 * caret has two separate controls: the field's content enables or disables the image, while Update
 * swings its alpha between aMin and aMax.
 */
#include "ui/widgets/TextWidgets.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/reflect/TypeInfo.h"

void SwitchFontColor::OnSelected(engine::GameObject* item) {
    if (item == selected.Get()) return;
    if (engine::GameObject* previous = selected.Get())
        if (auto* label = previous->GetComponentInChildren<engine::Text>()) label->SetColor(unselecColor);
    // A null item just clears the selection, once the previous label has its unselected colour
    // back.
    if (item)
        if (auto* label = item->GetComponentInChildren<engine::Text>()) label->SetColor(selectColor);
    selected = engine::Handle<engine::GameObject>(item);
}

void SwitchFontColor::Describe(engine::reflect::TypeBuilder<SwitchFontColor>& type) {
    type.Field("unselecColor", &SwitchFontColor::unselecColor)
        .Field("selectColor", &SwitchFontColor::selectColor)
        .Field("selected", &SwitchFontColor::selected);
}

void BlinkingCaret::Awake() {
    if (!imageComponent) imageComponent = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>());
}

void BlinkingCaret::OnInputFieldValueChanged() {
    engine::Image* caret = imageComponent.Get();
    engine::Text* input = inputField.Get();
    if (!caret || !input) return;
    const std::string& text = input->GetText();
    caret->SetEnabled(text.empty() || text == "0");
}

void BlinkingCaret::Update() { Blink(engine::Time::DeltaTime()); }

void BlinkingCaret::Blink(float deltaTime) {
    engine::Image* caret = imageComponent.Get();
    engine::Text* input = inputField.Get();
    // The caret's own enabled state is not tested, so its alpha keeps cycling while the image is
    // hidden.
    if (!caret || !input || !input->Enabled()) return;
    float alpha = caret->GetAlpha();
    if (isRising) {
        alpha += speed * deltaTime;
        // Stopping at the limit absorbs long frames. With the default speed 4, a 0.1 s step is
        // 0.4: from 0.8 the alpha would reach 1.2, is held at 1, and falls to 0.6 on the next such
        // frame.
        if (alpha >= aMax) {
            alpha = aMax;
            isRising = false;
        }
    } else {
        alpha -= speed * deltaTime;
        if (alpha <= aMin) {
            alpha = aMin;
            isRising = true;
        }
    }
    caret->SetAlpha(alpha);
}

void BlinkingCaret::Describe(engine::reflect::TypeBuilder<BlinkingCaret>& type) {
    type.Field("inputField", &BlinkingCaret::inputField)
        .Field("imageComponent", &BlinkingCaret::imageComponent)
        .Field("aMax", &BlinkingCaret::aMax)
        .Field("aMin", &BlinkingCaret::aMin)
        .Field("speed", &BlinkingCaret::speed);
}

REGISTER_TEMPLATE_COMPONENT(SwitchFontColor);
REGISTER_TEMPLATE_COMPONENT(BlinkingCaret);
