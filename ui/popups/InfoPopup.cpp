/*
 * Shows a title and a text, keeping the popup transparent until its height has been fitted.
 * OnCreated sets alpha to 0; FirstFrame then fills the labels, waits for the end of the frame,
 * measures the text and reveals the result. Later calls to SetText or AddText do not refit the
 * panel, so the caller has to run SetSameSizeAsContent again.
 */
#include "ui/popups/InfoPopup.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/helpers/StringExtentions.h"

void InfoPopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0);
}

void InfoPopup::Start() { StartCoroutine(FirstFrame()); }

engine::Routine InfoPopup::FirstFrame() {
    // Read here rather than in OnCreated, because PopupsController::Show stores the data after the
    // creation hook has run. An empty value or another type yields null and leaves the labels as
    // they are.
    if (const Data* data = std::any_cast<Data>(&additionallyData)) {
        SetTitle(data->title);
        SetText(data->text);
    }
    co_await engine::EndOfFrame();
    SetSameSizeAsContent();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(1);
}

void InfoPopup::SetTitle(const std::string& title) {
    if (engine::Text* label = _titleText.Get()) label->SetText(title);
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(RescaleTitleLater());
}

engine::Routine InfoPopup::RescaleTitleLater() {
    co_await engine::EndOfFrame();
    RescaleTiltePanel();
}

void InfoPopup::SetText(const std::string& text) {
    if (engine::Text* label = _mainText.Get()) label->SetText(StringExtentions::FormattingByDoubleRules(text));
}

void InfoPopup::AddText(const std::string& text) {
    if (engine::Text* label = _mainText.Get()) label->SetText(label->GetText() + text);
}

void InfoPopup::SetSameSizeAsContent() {
    engine::RectTransform* container = _textContainer.Get();
    if (!container) return;
    // The size read next has to reflect the current text, so the layout is rebuilt first.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    const float h = container->Size().y;
    // With the defaults 100 and 55, text 40 high gives 40 + 55 = 95, while text 150 high gives 100
    // and, at that panel height, shows the scroll bar.
    const float target = h > maxHeight ? maxHeight : h + additionallyHeight;
    SetHeight(target);
    const float c = _content ? _content->Size().y : target;
    if (engine::GameObject* bar = _scrollBar.Get()) bar->SetActive(h > c);
    if (engine::RectTransform* scroll = _scrollRect.Get()) {
        scroll->SetAnchoredPosition({target > c ? doesNotFitXPos : 0.0f, scroll->AnchoredPosition().y});
    }
}

void InfoPopup::OnPointerClick(engine::PointerEventData& data) {
    // A tap on a child reports that child as the hit object, so it does not close the popup.
    if (data.PointerCurrentRaycast.Object.Get() == &GetGameObject()) Close();
}

void InfoPopup::Describe(engine::reflect::TypeBuilder<InfoPopup>& type) {
    type.Base<BasePopup>()
        .Field("additionallyHeight", &InfoPopup::additionallyHeight)
        .Field("maxHeight", &InfoPopup::maxHeight)
        .Field("doesNotFitXPos", &InfoPopup::doesNotFitXPos)
        .Field("_canvasGroup", &InfoPopup::_canvasGroup)
        .Field("_scrollRect", &InfoPopup::_scrollRect)
        .Field("_scrollBar", &InfoPopup::_scrollBar)
        .Field("_titleText", &InfoPopup::_titleText)
        .Field("_titlePanel", &InfoPopup::_titlePanel)
        .Field("_mainText", &InfoPopup::_mainText)
        .Field("_textContainer", &InfoPopup::_textContainer);
}

REGISTER_TEMPLATE_COMPONENT(InfoPopup);
