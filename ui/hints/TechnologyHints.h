#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/hints/OpenHintCellButton.h"

// The technology tree's cell button: its selection swaps the cell's backgrounds.
class OpenTechHintCellButton : public OpenHintCellButton {
public:
    engine::Handle<engine::Image> Background;
    engine::Handle<engine::Image> BackgroundSelected;
    engine::Handle<engine::Image> BackgroundNumberSelected;
    engine::Handle<engine::Image> BackgroundNumberMask;
    // Set by a technology cell that lays its number out itself.
    bool NeedAdditionalSetup = false;

    void PlaySelectionAnim(bool forward) override;
    bool Forward() const { return _forward; }

    static void Describe(engine::reflect::TypeBuilder<OpenTechHintCellButton>& type);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool _forward = false;
};

// The technologies window's small hint: a title, two texts and a progress bar.
class TechnologiesHint : public engine::Component {
public:
    engine::Handle<engine::Text> _title;
    engine::Handle<engine::Text> _desc;
    engine::Handle<engine::Text> _desc2;
    engine::Handle<engine::Image> _progressBarImage;

    void Init(const std::string& title, const std::string& desc, const std::string& desc2);
    void SetProgressBarValue(float value);
    void OnBuyBtnClick();

    static void Describe(engine::reflect::TypeBuilder<TechnologiesHint>& type);
};

// The technologies window's hint host; its animation is still to come, so
// Play only waits for the end of the frame, then calls back.
class TechnologiesHintSequenceBehavour : public engine::Component {
public:
    float animDuration = 0.5f;
    engine::Handle<engine::VerticalLayoutGroup> _layout;

    void Open() {}
    void Close() {}
    void Play(bool forward, engine::RectTransform* hintRect, std::function<void()> onDone);
    float StartLayoutHeight() const { return _startLayoutHeight; }

    static void Describe(engine::reflect::TypeBuilder<TechnologiesHintSequenceBehavour>& type);

protected:
    void OnEnable() override;

private:
    engine::Routine PlayRoutine(std::function<void()> onDone);
    float _startLayoutHeight = 0;
    bool stored = false;
};
