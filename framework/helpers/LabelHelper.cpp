/*
 * Fits a row's name and value texts into their rects. Waking caches the text and rect of both
 * labels, and each late update then measures the current layout and lowers the font size where
 * needed. Nothing here raises a font size again, so a label stays small after its text gets
 * shorter. Sharing out the row's width is a separate step, reached through WaitToCheck or a direct
 * call.
 */
#include "framework/helpers/LabelHelper.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void LabelHelper::Awake() {
    // A row set up without one of its labels just leaves that label alone.
    if (engine::GameObject* name = resourceName.Get()) {
        resourceNameText = engine::Handle<engine::Text>(name->GetComponent<engine::Text>());
        resourceNameRectTrans = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(*name));
    }
    if (engine::GameObject* value = resourceValue.Get()) {
        resourceValueText = engine::Handle<engine::Text>(value->GetComponent<engine::Text>());
        resourceValueRectTrans = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(*value));
    }
}

void LabelHelper::LateUpdate() {
    if (resourceValueText && resourceValueRectTrans) CheckTextSize(*resourceValueText, *resourceValueRectTrans);
    if (resourceNameText && resourceNameRectTrans) CheckTextSize(*resourceNameText, *resourceNameRectTrans);
}

void LabelHelper::CheckTextSize(engine::Text& label, const engine::RectTransform& rect) {
    const float width = rect.SizeDelta().x;
    const float textWidth = GetTextWidth(label);
    // The cast drops the fraction, so the size never rounds up past the fit: width 100, font 20
    // and text 150 give 13.
    if (textWidth > width)
        label.SetFontSize(static_cast<int>(width * static_cast<float>(label.FontSize()) / textWidth));
}

float LabelHelper::GetTextWidth(const engine::Text& label) {
    float width = 0;
    // Lines are added together, not compared: two lines of 80 measure 160.
    for (const engine::TextLine& line : label.Layout().Lines)
        for (const engine::TextRun& run : line.Runs) width += run.Width;
    return width;
}

void LabelHelper::CheckSizes() {
    if (!resourceNameRectTrans || !resourceValueRectTrans) return;
    engine::RectTransform& name = *resourceNameRectTrans;
    engine::RectTransform& value = *resourceValueRectTrans;
    const float nameWidth = name.SizeDelta().x;
    const float valueWidth = value.SizeDelta().x;
    // Widths 300 and 90 give a third of 130, so 260 and 130 with the sum kept. The new ratio is
    // exactly 2, so a second run changes nothing.
    if (nameWidth / valueWidth > 2) {
        const float third = (nameWidth + valueWidth) / 3;
        name.SetSizeDelta({2 * third, name.SizeDelta().y});
        value.SetSizeDelta({third, value.SizeDelta().y});
    }
}

engine::Routine LabelHelper::WaitToCheck() {
    co_await engine::NextFrame{};
    CheckSizes();
}

void LabelHelper::Describe(engine::reflect::TypeBuilder<LabelHelper>& type) {
    type.Field("resourceName", &LabelHelper::resourceName).Field("resourceValue", &LabelHelper::resourceValue);
}

REGISTER_TEMPLATE_COMPONENT(LabelHelper);
