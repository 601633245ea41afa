/*
 * Runs one row of cells and the single hint panel that can unfold beside them. GetHint builds the
 * panel inactive, Play drives it open or closed through PlayRoutine or RunToEnd, and Update
 * reserves layout height to match its current scale. Mask offset, y scale, fade and reserved
 * height are shared state, so a change to one step usually affects the others. Completion handlers
 * wait in _pendingDone and are released through Done. Code that resumes after a wait fetches its
 * handles again, because the hint can go away in between.
 */
#include "ui/lists/ModificatorsPackCtrl.h"

#include <cmath>

#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "ui/hints/IHintPanel.h"

int ModificatorsPackCtrl::childCount() const {
    engine::GridLayoutGroup* grid = _layout.Get();
    return grid ? grid->GetGameObject().ChildCount() : 0;
}

// Tests for equality, and Add does not check for room, so callers must ask isFull before adding a
// cell.
bool ModificatorsPackCtrl::isFull() const { return childCount() == MAX_CHILD_COUNT; }
bool ModificatorsPackCtrl::isEmpty() const { return childCount() == 0; }
// Reads the reserved height, not the hint's active flag: a pack whose hint is already hidden still
// counts as open until Update has shrunk that height to zero. A pack without _hintLayout counts as
// closed.
bool ModificatorsPackCtrl::isClosed() const { return !_hintLayout || _hintLayout->MinHeight() <= 0; }

void ModificatorsPackCtrl::Add(engine::RectTransform& tr) {
    if (engine::GridLayoutGroup* grid = _layout.Get()) tr.GetGameObject().SetParent(&grid->GetGameObject());
    if (useAllDirectionsExpanding) PlaceHintContainerByPosition();
}

// The sibling index is read at the moment of the call, so reordering the packs later does not move
// the container until the next Add.
void ModificatorsPackCtrl::PlaceHintContainerByPosition() {
    engine::RectTransform* container = _hintContainer.Get();
    if (!container) return;
    if (GetGameObject().GetSiblingIndex() == 0)
        container->GetGameObject().SetAsLastSibling();
    else
        container->GetGameObject().SetAsFirstSibling();
}

// Detaches the cell without destroying it; the caller has to give it a new parent or dispose of
// it.
void ModificatorsPackCtrl::Remove(engine::RectTransform& tr) { tr.GetGameObject().SetParent(nullptr); }

IHintPanel* ModificatorsPackCtrl::CurrentHint() const { return _hintObj ? _hint : nullptr; }

// An existing hint is returned whatever template is passed; a different template takes effect only
// after ResetHintObject or once the old hint object is gone.
IHintPanel* ModificatorsPackCtrl::GetHint(const engine::Template& hintTemplate) {
    if (_hintObj && _hint) return _hint;
    engine::RectTransform* container = _hintContainer.Get();
    engine::GameObject* parent = container ? &container->GetGameObject() : &GetGameObject();
    const bool wasActive = hintTemplate.RootActive();
    // The template root is switched off while it is copied, so the copy starts inactive and stays
    // hidden until Play activates it. The root's former state is put back before the result is
    // checked, so a failed copy leaves the template unchanged too.
    const_cast<engine::Template&>(hintTemplate).SetRootActive(false);
    engine::GameObject* made = engine::Instantiate(hintTemplate, parent);
    const_cast<engine::Template&>(hintTemplate).SetRootActive(wasActive);
    if (!made) return nullptr;
    _hint = nullptr;
    for (int i = 0; i < made->ComponentCount(); ++i) {
        if (auto* panel = dynamic_cast<IHintPanel*>(made->GetComponentAt(i))) {
            _hint = panel;
            break;
        }
    }
    // A copy without a hint panel is destroyed here, so no orphan stays under the container and
    // the cached handles are not pointed at it.
    if (!_hint) {
        engine::Debug::LogError("The hint template " + hintTemplate.Path() + " has no hint panel");
        engine::Destroy(made);
        return nullptr;
    }
    _hintObj = made;
    _hintRectTr = engine::RectTransform::Of(*made);
    _hintCanvasGroup = made->GetComponent<engine::CanvasGroup>();
    _maskContent = nullptr;
    if (engine::RectTransform* rect = _hintRectTr.Get()) {
        engine::Vector3 scale = rect->LocalScale();
        scale.y = 0;
        rect->SetLocalScale(scale);
    }
    return _hint;
}

// Only forgets the references; the hint object itself is not destroyed here. The next GetHint then
// builds a new one.
void ModificatorsPackCtrl::ResetHintObject() {
    _hint = nullptr;
    _hintObj = nullptr;
    _hintRectTr = nullptr;
    _hintCanvasGroup = nullptr;
    _maskContent = nullptr;
}

// Looked up by name on first need and cached; GetHint and ResetHintObject clear the cache so that
// it cannot point into a former hint.
engine::RectTransform* ModificatorsPackCtrl::MaskContent() {
    if (!_maskContent && _hintObj) {
        if (engine::GameObject* mask = _hintObj->FindChild("MaskContent")) _maskContent = engine::RectTransform::Of(*mask);
    }
    return _maskContent.Get();
}

void ModificatorsPackCtrl::SetMaskBottom(float value) {
    engine::RectTransform* mask = MaskContent();
    if (!mask) return;
    // Listeners get the size without its sign, before the offset is written: -100 is announced as
    // 100. Zero, used to reset the mask, is not announced.
    if (value != 0) CheckNewSize.OnNext(std::fabs(value));
    engine::Vector2 offset = mask->OffsetMin();
    offset.y = value;
    mask->SetOffsetMin(offset);
}

void ModificatorsPackCtrl::ScaleHintY(float to, float duration) {
    engine::RectTransform* rect = _hintRectTr.Get();
    if (!rect) return;
    // A new scale tween replaces the running one without completing it.
    if (engine::Tween* running = _tweenResize.Get()) running->Kill(false);
    engine::Tween& tween = engine::DOScaleY(*rect, to, duration);
    tween.SetEase(engine::Ease::OutSine);
    _tweenResize = &tween;
}

float ModificatorsPackCtrl::GetHintHeight(engine::RectTransform& maskContent) {
    float height = 0;
    engine::GameObject& go = maskContent.GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i) {
        engine::GameObject* child = go.GetChild(i);
        // Only direct children count, and spacing between them is not added: active tagged rows of
        // 40 and 60 give 100, whatever inactive or untagged rows lie between.
        if (!child->ActiveSelf() || !child->CompareTag(HINT_ITEM_TAG)) continue;
        if (auto* rect = engine::RectTransform::Of(*child)) height += rect->GetRect().height;
    }
    return height;
}

void ModificatorsPackCtrl::Done() {
    // The handler is moved out and the member cleared before the call, so a second Done finds
    // nothing to run and a handler that calls Play does not have its new completion wiped
    // afterwards.
    std::function<void()> done = std::move(_pendingDone);
    _pendingDone = nullptr;
    if (done) done();
}

void ModificatorsPackCtrl::Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler) {
    if (!onDoneHandler) engine::Debug::Log("EMPTY HANDLER!!!");
    // Kept apart from _pendingDone, which Done empties, so that a boost change can replay the
    // animation with the same handler.
    _onDoneHandler = onDoneHandler;
    // A stopped animation still releases whoever waits for it.
    if (_playCor.IsRunning()) {
        StopCoroutine(_playCor);
        _playCor = {};
    }
    Done();
    // Stored only after Done has released the previous waiter; in the other order the old handler
    // would be lost and the new one called at once.
    _pendingDone = onDoneHandler ? std::move(onDoneHandler) : [] {};
    // An inactive pack takes the immediate path even when animate is true.
    if (animate && GetGameObject().ActiveInHierarchy()) {
        _playCor = StartCoroutine(PlayRoutine(forward, change, true));
        return;
    }
    RunToEnd(forward, change);
    if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) engine::DOFade(*group, 0, closeAnimDuration);
    SetMaskBottom(0);
    ScaleHintY(0, closeAnimDuration);
    if (engine::LayoutElement* reserved = _hintLayout.Get()) reserved->SetMinHeight(0);
}

void ModificatorsPackCtrl::RunToEnd(bool forward, bool change) {
    engine::RectTransform* rect = _hintRectTr.Get();
    if (!rect) {
        engine::Debug::Log("There is a problem");
        Done();
        return;
    }
    (void)change;
    // Scale and active flag are set together, without a tween: 1 and active for forward, 0 and
    // inactive otherwise.
    rect->SetLocalScale({1, forward ? 1.0f : 0.0f, 1});
    if (_hintObj) _hintObj->SetActive(forward);
    Done();
}

engine::Routine ModificatorsPackCtrl::PlayRoutine(bool forward, bool change, bool) {
    engine::RectTransform* rect = _hintRectTr.Get();
    if (!rect) {
        engine::Debug::Log("There is a problem");
        Done();
        co_return;
    }
    if (forward && !change) {
        engine::Vector3 scale = rect->LocalScale();
        scale.y = 0;
        rect->SetLocalScale(scale);
    }
    // Measured before the wait, so that it still holds the height from before the layout settles
    // at the end of the frame.
    const float startHeight = rect->GetRect().height;
    co_await engine::EndOfFrame{};
    rect = _hintRectTr.Get();
    if (!rect) {
        Done();
        co_return;
    }
    if (change) {
        // Starts the resize from the old visible height: going from 200 to 250 gives a scale of
        // 0.8, which the tween below then brings to 1. A new height of zero makes the ratio
        // infinite or NaN, and 1 is used instead.
        const float ratio = startHeight / rect->GetRect().height;
        engine::Vector3 scale = rect->LocalScale();
        scale.y = std::isfinite(ratio) ? ratio : 1.0f;
        rect->SetLocalScale(scale);
    }
    engine::GameObject* hint = _hintObj.Get();
    if (forward) {
        engine::RectTransform* mask = MaskContent();
        // Only a hint that was hidden starts transparent; one that is already showing keeps its
        // alpha, so a change does not blink.
        if (hint && !hint->ActiveSelf()) {
            if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) group->SetAlpha(0);
            if (mask) SetMaskBottom(GetHintHeight(*mask) - hintBottomPadding);
        }
        ScaleHintY(1, 0.25f * openAnimDuration);
        if (mask) SetMaskBottom(-GetHintHeight(*mask));
        if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) engine::DOFade(*group, 1, 0.5f * openAnimDuration);
        if (hint) hint->SetActive(true);
        // The waiter is released once the tweens have started, not when they finish; with the
        // default duration of 2 they run on for 0.5 s (scale) and 1 s (fade).
        Done();
        co_return;
    }
    // Splits the closing time into fade f, mask o and scale s, which add up to d: 0.2 gives 0.075,
    // 0.075 and 0.05. Each wait lasts only 80% of its part, so the steps overlap and the hint is
    // switched off after about 0.16 s.
    const float d = closeAnimDuration;
    const float s = 0.25f * d;
    const float o = 0.5f * (d - s);
    const float f = d - s - o;
    if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) engine::DOFade(*group, 0, f);
    co_await engine::WaitForSeconds(0.8f * f);
    SetMaskBottom(hintBottomPadding);
    co_await engine::WaitForSeconds(0.8f * o);
    ScaleHintY(0, s);
    co_await engine::WaitForSeconds(0.8f * s);
    if (engine::GameObject* closing = _hintObj.Get()) closing->SetActive(false);
    Done();
}

void ModificatorsPackCtrl::UpdatePanelToBoost() { Play(true, true, true, _onDoneHandler); }

void ModificatorsPackCtrl::OnEnable() {
    // The scaled padding is written back to the layout, so a second pass would multiply it again.
    // The first enabling uses up the single pass, even if ChangeLeftPadding is off at that time.
    if (!leftPaddingSet) {
        leftPaddingSet = true;
        if (ChangeLeftPadding) SetLeftPadding();
    }
}

void ModificatorsPackCtrl::SetLeftPadding() {
    engine::VerticalLayoutGroup* layout = _vertLayout.Get();
    engine::Canvas* canvas = GetGameObject().GetComponentInParent<engine::Canvas>(true);
    if (!layout || !canvas) return;
    engine::RectTransform* root = engine::RectTransform::Of(canvas->RootCanvas().GetGameObject());
    if (!root) return;
    engine::RectOffset padding = layout->Padding();
    // Scales in proportion to the root canvas width and drops the fraction: at twice the reference
    // width a padding of 10 becomes 20.
    padding.Left = static_cast<int>(root->GetRect().width / 337.5408f * static_cast<float>(padding.Left));
    layout->SetPadding(padding);
}

void ModificatorsPackCtrl::Update() {
    engine::LayoutElement* reserved = _hintLayout.Get();
    engine::GameObject* hint = _hintObj.Get();
    if (hint && hint->ActiveSelf()) {
        engine::RectTransform* mask = MaskContent();
        engine::RectTransform* rect = _hintRectTr.Get();
        if (reserved && mask && rect) reserved->SetMinHeight(mask->GetRect().height * rect->LocalScale().y);
        const bool boost = _hint && _hint->BoostActive();
        // _boostUpdated remembers the last state seen, so the panel is replayed once per switch of
        // the boost and not on every frame. Each replay calls the last handler again.
        if (boost && !_boostUpdated) {
            _boostUpdated = true;
            Play(true, true, true, _onDoneHandler);
        } else if (!boost && _boostUpdated) {
            _boostUpdated = false;
            Play(true, true, true, _onDoneHandler);
        }
    } else if (reserved) {
        // With the hint hidden, the leftover height shrinks at a fixed speed and stops at zero: 6
        // units at the default 30 per second take 0.2 s.
        reserved->SetMinHeight(std::max(0.0f, reserved->MinHeight() - changePackCloseAnimSpeed * engine::Time::DeltaTime()));
    }
    if (auto* rect = engine::RectTransform::Of(GetGameObject())) {
        engine::Vector3 position = rect->AnchoredPosition3D();
        position.z = 1;
        rect->SetAnchoredPosition3D(position);
    }
}

void ModificatorsPackCtrl::OnDestroy() {
    if (engine::Tween* running = _tweenResize.Get()) running->Kill(false);
    // Whoever waits for this pack must not wait for ever.
    Done();
}

void ModificatorsPackCtrl::Describe(engine::reflect::TypeBuilder<ModificatorsPackCtrl>& type) {
    type.Field("openAnimDuration", &ModificatorsPackCtrl::openAnimDuration)
        .Field("closeAnimDuration", &ModificatorsPackCtrl::closeAnimDuration)
        .Field("changePackCloseAnimSpeed", &ModificatorsPackCtrl::changePackCloseAnimSpeed)
        .Field("hintBottomPadding", &ModificatorsPackCtrl::hintBottomPadding)
        .Field("ChangeLeftPadding", &ModificatorsPackCtrl::ChangeLeftPadding)
        .Field("useAllDirectionsExpanding", &ModificatorsPackCtrl::useAllDirectionsExpanding)
        .Field("_layout", &ModificatorsPackCtrl::_layout)
        .Field("_hintContainer", &ModificatorsPackCtrl::_hintContainer)
        .Field("_hintLayout", &ModificatorsPackCtrl::_hintLayout)
        .Field("_vertLayout", &ModificatorsPackCtrl::_vertLayout);
}

// Places the hint container on each Add, without looking at useAllDirectionsExpanding.
void ShipsModificatorsPackCtrl::Add(engine::RectTransform& tr) {
    if (engine::GridLayoutGroup* grid = _layout.Get()) tr.GetGameObject().SetParent(&grid->GetGameObject());
    PlaceHintContainerByPosition();
}

void ShipsModificatorsPackCtrl::Describe(engine::reflect::TypeBuilder<ShipsModificatorsPackCtrl>& type) {
    type.Base<ModificatorsPackCtrl>();
}

// One child is the hint container and is not counted: two children mean one cell, which is a full
// pack.
int TrainsModificatorsPackCtrl::childCount() const { return GetGameObject().ChildCount() - 1; }
// Repeated here because the base version is bound to its own MAX_CHILD_COUNT of 4; this one uses
// the limit of 1.
bool TrainsModificatorsPackCtrl::isFull() const { return childCount() == MAX_CHILD_COUNT; }

void TrainsModificatorsPackCtrl::Describe(engine::reflect::TypeBuilder<TrainsModificatorsPackCtrl>& type) {
    type.Base<ModificatorsPackCtrl>();
}

REGISTER_TEMPLATE_COMPONENT(ModificatorsPackCtrl);
REGISTER_TEMPLATE_COMPONENT(ShipsModificatorsPackCtrl);
REGISTER_TEMPLATE_COMPONENT(TrainsModificatorsPackCtrl);
