#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

// A popup with a title and a fitted, scrollable text; a tap on its own dimmed
// background closes it. Invisible until its first frame has fitted it.
class InfoPopup : public BasePopup, public Session::IInfoPopup, public engine::IPointerClickHandler {
public:
    struct Data {
        std::string title;
        std::string text;
    };

    float additionallyHeight = 55;
    float maxHeight = 100;
    float doesNotFitXPos = -5.69f;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::RectTransform> _scrollRect;
    engine::Handle<engine::GameObject> _scrollBar;
    engine::Handle<engine::Text> _titleText;
    engine::Handle<engine::RectTransform> _titlePanel;
    engine::Handle<engine::Text> _mainText;
    engine::Handle<engine::RectTransform> _textContainer;

    engine::Text* MainText() const { return _mainText.Get(); }

    void Close() override { BasePopup::Close(); }
    virtual void AllowToClose(bool) {}
    void SetTitle(const std::string& title) override;
    // Text between a pair of "**" turns bold, between a pair of "##" italic.
    void SetText(const std::string& text) override;
    // Appended as it stands, without that formatting.
    virtual void AddText(const std::string& text);
    virtual void RescaleTiltePanel() {}
    // The height follows the text up to maxHeight; taller text scrolls.
    void SetSameSizeAsContent();
    void OnPointerClick(engine::PointerEventData& data) override;

    static void Describe(engine::reflect::TypeBuilder<InfoPopup>& type);

protected:
    void OnCreated() override;
    void Start() override;
    engine::Routine FirstFrame();
    engine::Routine RescaleTitleLater();
};
