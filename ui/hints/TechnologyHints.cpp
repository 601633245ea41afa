/*
 * Switches the images of a technology cell between selected and unselected, fills a small hint,
 * and calls back hint animations after one frame. The cell replaces the base class's tween with an
 * instant swap and remembers the state in _forward, which LateUpdate applies again every frame.
 */
#include "ui/hints/TechnologyHints.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

void OpenTechHintCellButton::OnEnable() {
    // The base call settles the direction first. The reset after it runs on every enable, so a
    // cell that was hidden while selected comes back unselected.
    OpenHintCellButton::OnEnable();
    PlaySelectionAnim(false);
}

void OpenTechHintCellButton::PlaySelectionAnim(bool forward) {
    // The two backgrounds are switched as whole objects, children included, while the number
    // images only have their component switched. BackgroundNumberSelected is the one shown while
    // the cell is not selected.
    if (engine::Image* image = Background.Get()) image->GetGameObject().SetActive(!forward);
    if (engine::Image* image = BackgroundSelected.Get()) image->GetGameObject().SetActive(forward);
    if (engine::Image* image = BackgroundNumberSelected.Get()) image->SetEnabled(!forward);
    _forward = forward;
}

void OpenTechHintCellButton::LateUpdate() {
    // A cell that sets this flag controls its number images itself, so they are not overwritten
    // each frame. Otherwise the mask follows the selection here and nowhere else, at the latest
    // one LateUpdate after the swap.
    if (NeedAdditionalSetup) return;
    if (engine::Image* image = BackgroundNumberSelected.Get()) image->SetEnabled(!_forward);
    if (engine::Image* image = BackgroundNumberMask.Get()) image->SetEnabled(_forward);
}

void OpenTechHintCellButton::Describe(engine::reflect::TypeBuilder<OpenTechHintCellButton>& type) {
    // Base brings in the fields the parent class describes; without it templates could not set
    // them on this class.
    type.Base<OpenHintCellButton>()
        .Field("Background", &OpenTechHintCellButton::Background)
        .Field("BackgroundSelected", &OpenTechHintCellButton::BackgroundSelected)
        .Field("BackgroundNumberSelected", &OpenTechHintCellButton::BackgroundNumberSelected)
        .Field("BackgroundNumberMask", &OpenTechHintCellButton::BackgroundNumberMask)
        .Field("NeedAdditionalSetup", &OpenTechHintCellButton::NeedAdditionalSetup);
}

void TechnologiesHint::Init(const std::string& title, const std::string& desc, const std::string& desc2) {
    if (_title) _title->SetText(title);
    if (_desc) _desc->SetText(desc);
    if (_desc2) _desc2->SetText(desc2);
}

void TechnologiesHint::SetProgressBarValue(float value) {
    if (_progressBarImage) _progressBarImage->SetFillAmount(value);
}

void TechnologiesHint::OnBuyBtnClick() { engine::Debug::LogError("TechnologiesHint.OnBuyBtnClick does not implemented"); }

void TechnologiesHint::Describe(engine::reflect::TypeBuilder<TechnologiesHint>& type) {
    type.Field("_title", &TechnologiesHint::_title)
        .Field("_desc", &TechnologiesHint::_desc)
        .Field("_desc2", &TechnologiesHint::_desc2)
        .Field("_progressBarImage", &TechnologiesHint::_progressBarImage);
}

void TechnologiesHintSequenceBehavour::OnEnable() {
    // The padding is read at the first enable only, so a later change to it is never taken for the
    // starting height. With no layout the height stays 0.
    if (stored) return;
    stored = true;
    if (engine::VerticalLayoutGroup* layout = _layout.Get()) _startLayoutHeight = static_cast<float>(layout->Padding().Bottom);
}

void TechnologiesHintSequenceBehavour::Play(bool, engine::RectTransform*, std::function<void()> onDone) {
    // A coroutine needs an active object. On an inactive one the callback runs at once, before
    // Play returns, so callers must be ready for both timings.
    if (GetGameObject().ActiveInHierarchy())
        StartCoroutine(PlayRoutine(std::move(onDone)));
    else if (onDone)
        onDone();
}

// Whoever waits for the animation is released once it has had its frame.
engine::Routine TechnologiesHintSequenceBehavour::PlayRoutine(std::function<void()> onDone) {
    co_await engine::EndOfFrame{};
    if (onDone) onDone();
}

void TechnologiesHintSequenceBehavour::Describe(engine::reflect::TypeBuilder<TechnologiesHintSequenceBehavour>& type) {
    type.Field("animDuration", &TechnologiesHintSequenceBehavour::animDuration)
        .Field("_layout", &TechnologiesHintSequenceBehavour::_layout);
}

REGISTER_TEMPLATE_COMPONENT(OpenTechHintCellButton);
REGISTER_TEMPLATE_COMPONENT(TechnologiesHint);
REGISTER_TEMPLATE_COMPONENT(TechnologiesHintSequenceBehavour);
