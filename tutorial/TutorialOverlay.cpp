/*
 * Shows the current tutorial step over the whole screen, and creates and hides the layer that does
 * so. OverlayControl instantiates the overlay from its template and hands it the signal bus and
 * tutorial it got in Construct, so Construct has to come before ShowOverlay. Once a step is set,
 * the overlay reapplies it on each Update: text, then tap mode, then highlight. A finder yields
 * the target elements, whose rects in viewport units place the cut-outs, the four blockers and the
 * arrow. Finder and targets are cached until the step changes, while the kept cut-out is static
 * and outlives a single overlay.
 */
#include "tutorial/TutorialOverlay.h"

#include <cmath>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Input.h"
#include "engine/ui/Material.h"
#include "engine/ui/Screen.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/ViewSignals.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialScene.h"
#include "ui/root/UIRoot.h"

void Overlay::Describe(engine::reflect::TypeBuilder<Overlay>&) {}

void TutorialOverlay::Setup(engine::di::SignalBus* bus, Tutorial* owner) {
    signalBus = bus;
    tutorial = owner;
}

// The kept values are static, so destroying an overlay does not clear them. An all-zero vector is
// the mark for "nothing kept" that SetMaterial tests.
void TutorialOverlay::ResetKeptHighlight() {
    _targetHighlight2 = {0, 0, 0, 0};
    _keepHighlightStep = 0;
}

void TutorialOverlay::Awake() {
    arrowRectComp = _arrow ? engine::Handle<engine::RectTransform>(engine::RectTransform::Of(_arrow->GetGameObject()))
                           : engine::Handle<engine::RectTransform>();
    overlayRectComp = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(GetGameObject()));
}

void TutorialOverlay::OnEnable() {
    // Enabling can happen repeatedly; this guard keeps the material to one copy and the support
    // button to one listener.
    if (materialCopied) return;
    materialCopied = true;
    // The cut-out is set on this overlay's own copy, never on the shared material.
    if (engine::Image* background = _background.Get()) {
        const auto& shared = background->GetMaterial();
        background->SetMaterial(std::make_shared<engine::Material>(shared ? *shared : engine::Material("TutorialCutout")));
        if (background->GetMaterial()->Shader.empty()) background->GetMaterial()->Shader = "UI/Cutout";
    }
    if (engine::Button* support = _openBugReporterButtonArea.Get()) {
        // The bus is read at click time, not captured, because ShowOverlay calls Setup only after
        // the overlay has been instantiated.
        support->OnClick.AddListener([this] {
            if (signalBus) signalBus->Fire(Signals::ViewSignals::OpenZendeskSupportRequest{});
        });
    }
}

// Reapplying the step every frame lets the hole follow a moving target and lets a finder pick up
// an element that appears late.
void TutorialOverlay::Update() {
    if (_currentStep) SetToTutorialStep(_currentStep);
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        GetGameObject().SetActive(false);
        engine::Application::Quit();
    }
}

// Passing on the tutorial's own pointer matters because steps are compared by pointer: a copy
// counts as a new step and drops the cached finder, targets and timer. The copy below is only for
// a row that is not the active one.
void TutorialOverlay::SetToTutorialStep(const Services::ITutorialStep& step) {
    const TutorialStep* row = TutorialStep::Of(step);
    if (!row) return;
    // The tutorial holds its rows in shared pointers; find ours among them.
    if (tutorial && tutorial->ActiveRow().get() == row) {
        SetToTutorialStep(tutorial->ActiveRow());
        return;
    }
    SetToTutorialStep(std::make_shared<TutorialStep>(*row));
}

void TutorialOverlay::SetToTutorialStep(const std::shared_ptr<TutorialStep>& step) {
    if (!step) return;
    // Update passes _currentStep itself, so the per-frame call keeps the caches; only a different
    // pointer clears them.
    if (step != _currentStep) {
        _cachedHighlight.reset();
        _rectToHighlight.reset();
        nothingFoundSince.reset();
    }
    if (!_infoPopup) return;
    _currentStep = step;
    // The order counts: SetStepType first sets the tap mode for the step, and SetHighlight may
    // then override it when there is nothing to point at.
    SetText();
    SetStepType();
    SetHighlight();
}

void TutorialOverlay::SetText() {
    InfoPopup* panel = _infoPopup.Get();
    // A step without a LocId, or whose localized text is empty, hides the panel instead of showing
    // an empty box.
    const std::string text = _currentStep->LocId.empty() ? std::string() : LocalizationKeeper::Instance().Localize(_currentStep->LocId);
    panel->SetText(text);
    panel->GetGameObject().SetActive(!text.empty());
    // An anchor name other than "Top" or "Bottom" leaves the panel under its present parent. The
    // parent check below avoids reparenting on every frame.
    engine::RectTransform* anchor = nullptr;
    if (_currentStep->TextPanelAnchor == bottomType) anchor = _anchorBottom.Get();
    if (_currentStep->TextPanelAnchor == topType) anchor = _anchorTop.Get();
    engine::RectTransform* rect = engine::RectTransform::Of(panel->GetGameObject());
    if (anchor && rect && rect->ParentRect() != anchor) rect->SetParent(anchor, false);
}

void TutorialOverlay::SetStepType() {
    const bool skip = _currentStep->SimpleSkip;
    if (engine::Text* label = _skipLabel.Get()) label->GetGameObject().SetActive(skip);
    // With SimpleSkip the background takes the taps itself; otherwise it lets them pass and the
    // four blockers limit where they land.
    if (engine::Image* background = _background.Get()) background->SetRaycastTarget(skip);
    // This also hides the arrow, and SetArrow leaves a hidden arrow alone, so a skip step shows no
    // arrow even when its target is found.
    if (skip) SetDefaultHighlight();
}

void TutorialOverlay::SetHighlight() {
    if (!_cachedHighlight) _cachedHighlight = HighlightBase::Make(_currentStep->HighlightType, _currentStep->HIghlightData);
    // A step for which no finder can be made gets a plain dimmed screen and never starts the
    // unreachable timer.
    if (!_cachedHighlight) {
        SetDefaultHighlight();
        return;
    }
    // An empty optional means "not found yet" and is asked for again next frame. Once the finder
    // returns a value, that value is kept for the rest of the step and only the positions are
    // measured anew.
    std::optional<HighlightBase::Rects> rects = _rectToHighlight ? _rectToHighlight : _cachedHighlight->Get();
    if (rects) _rectToHighlight = rects;
    if (!rects || rects->empty()) {
        WatchUnreachable(false);
        SetDefaultHighlight();
        return;
    }
    WatchUnreachable(true);
    // A target destroyed since it was found: keep what is shown.
    if (!rects->front()) return;
    SetCutouts(*rects);
}

// The whole screen catches taps while nothing is found: a step that needs a
// tap could never end, so after a few seconds it is ended for the player.
void TutorialOverlay::WatchUnreachable(bool found) {
    // Finding a target restarts the wait from zero, so only an unbroken gap counts. Skip steps are
    // exempt because they do not depend on a target.
    if (found || _currentStep->SimpleSkip) {
        nothingFoundSince.reset();
        return;
    }
    const double now = engine::Time::RealtimeSinceStartup();
    if (!nothingFoundSince) nothingFoundSince = now;
    // With the gap starting at 10.0 s, a call at 12.9 s still waits and one at 13.0 s ends the
    // step. Without a tutorial there is nobody to end it, so the overlay goes on waiting.
    if (now - *nothingFoundSince < UnreachableSeconds || !tutorial) return;
    // Cleared before the call, so a step that stays current is reported again only after another
    // full wait.
    nothingFoundSince.reset();
    tutorial->EndUnreachableStep(*_currentStep);
}

void TutorialOverlay::SetDefaultHighlight() {
    if (engine::Image* background = _background.Get()) background->SetRaycastTarget(true);
    // Both slots get an off-screen value, yet SetMaterial can still put the kept cut-out of the
    // previous step into the second one.
    SetMaterial(NoHighlight, NoHighlight);
    if (engine::Image* arrow = _arrow.Get()) arrow->GetGameObject().SetActive(false);
}

// The x is shifted left by one full width, so with a zero step pivot the element's position is at
// (x + width, y), not at the rect's corner. Position (500, 300) and size 100 by 40 give {400, 300,
// 100, 40}. CutoutOf, SetBlockers and SetArrow all add the width back, so change them together.
engine::Rect TutorialOverlay::GetRect(const engine::RectTransform& transform) const {
    const engine::Vector2 size = transform.GetRect().Size();
    const engine::Vector3 scale = transform.LossyScale();
    const engine::Vector3 position = transform.Position();
    const engine::Vector2 pivot = _currentStep ? _currentStep->GetPivot() : engine::Vector2(0, 0);
    const float w = size.x * scale.x, h = size.y * scale.y;
    return {position.x - w - w * pivot.x, position.y - h * pivot.y, w, h};
}

// Both corners are converted and subtracted, so the size goes through the same mapping as the
// position. Without a UI root, {400, 250, 100, 50} on a 1000 by 500 screen becomes {0.4, 0.5, 0.1,
// 0.1}. The minimum of 1 prevents division by a zero screen size.
engine::Rect TutorialOverlay::NormalizedRect(const engine::RectTransform& transform) const {
    const engine::Rect world = GetRect(transform);
    auto toViewport = [](engine::Vector3 point) {
        if (UIRoot* root = TutorialScene::Root()) return root->ConvertToScreen(point);
        const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
        const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
        return engine::Vector3(point.x / width, point.y / height, 0);
    };
    const engine::Vector3 a = toViewport({world.x, world.y, 0});
    const engine::Vector3 b = toViewport({world.x + world.width, world.y + world.height, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The first two values are the offset from the target point to the screen centre, the last two the
// reciprocal of the enlarged size, so a larger hole means smaller numbers. With size factors of 1,
// {0.4, 0.5, 0.2, 0.1} gives about {-0.1, 0, 2.86, 5.71}.
engine::Vector4 TutorialOverlay::CutoutOf(const engine::Rect& r) const {
    const float sx = _currentStep ? _currentStep->HighlightSizeX : 1.f;
    const float sy = _currentStep ? _currentStep->HighlightSizeY : 1.f;
    return {0.5f - r.x - r.width, 0.5f - r.y, 1.f / (r.width * HighlightIncrease * sx),
            1.f / (r.height * HighlightIncrease * sy)};
}

// Needs a non-empty list with a live first element, which SetHighlight checks. A second element
// only adds a hole; blockers and arrow follow the first.
void TutorialOverlay::SetCutouts(const HighlightBase::Rects& rects) {
    const engine::Rect first = NormalizedRect(*rects.front());
    const engine::Vector4 p1 = CutoutOf(first);
    // If step 4 keeps its rect, step 5 finds 5 - 1 equal to 4 and leaves it in place, and step 6
    // clears it. A step that itself keeps replaces the earlier value.
    if (_currentStep->KeepHighlightRect) {
        _targetHighlight2 = p1;
        _keepHighlightStep = static_cast<int32_t>(_currentStep->StepNumber);
    } else if (_currentStep->StepNumber - 1 != static_cast<float>(_keepHighlightStep)) {
        ResetKeptHighlight();
    }
    engine::Vector4 p2 = NoSecondHighlight;
    if (rects.size() >= 2 && rects[1]) p2 = CutoutOf(NormalizedRect(*rects[1]));
    SetMaterial(p1, p2);
    SetBlockers(first);
    SetArrow(first);
}

void TutorialOverlay::SetMaterial(engine::Vector4 p1, engine::Vector4 p2) {
    engine::Image* background = _background.Get();
    if (!background || !background->GetMaterial()) return;
    engine::Material& material = *background->GetMaterial();
    material.SetTexture("_HightlightTex", _currentStep && _currentStep->HightlightShape == "Circle" ? _circleTexture
                                                                                                    : _rectTexture);
    material.SetVector("_PosMod", p1);
    // The kept cut-out takes precedence over the step's own second target, but only in the step
    // directly after the one that kept it.
    const engine::Vector4 kept = _targetHighlight2;
    const float keptLength = kept.x * kept.x + kept.y * kept.y + kept.z * kept.z + kept.w * kept.w;
    const bool useKept = keptLength >= 1e-10f && _currentStep &&
                         _currentStep->StepNumber - 1 == static_cast<float>(_keepHighlightStep);
    material.SetVector("_PosMod2", useKept ? kept : p2);
    // The renderer keys its mask on the parameters; tell the graphic they changed.
    background->SetMaterial(background->GetMaterial());
}

// Each blocker's inner edge is anchored to one side of the target, with a zero offset so it sits
// exactly there. For {0.3, 0.5, 0.2, 0.1}, left ends at 0.4, right starts at 0.6, bottom ends at
// 0.45 and top starts at 0.55. The opening uses the target's plain size, without HighlightIncrease
// or the step's size factors.
void TutorialOverlay::SetBlockers(const engine::Rect& r) {
    if (engine::RectTransform* right = _rightCollider.Get()) {
        right->SetAnchorMin({r.x + r.width + 0.5f * r.width, right->AnchorMin().y});
        right->SetOffsetMin({0, right->OffsetMin().y});
    }
    if (engine::RectTransform* left = _leftCollider.Get()) {
        left->SetAnchorMax({r.x + 0.5f * r.width, left->AnchorMax().y});
        left->SetOffsetMax({0, left->OffsetMax().y});
    }
    if (engine::RectTransform* top = _topCollider.Get()) {
        top->SetAnchorMin({top->AnchorMin().x, r.y + 0.5f * r.height});
        top->SetOffsetMin({top->OffsetMin().x, 0});
    }
    if (engine::RectTransform* bottom = _bottomCollider.Get()) {
        bottom->SetAnchorMax({bottom->AnchorMax().x, r.y - 0.5f * r.height});
        bottom->SetOffsetMax({bottom->OffsetMax().x, 0});
    }
}

void TutorialOverlay::SetArrow(const engine::Rect& r) {
    engine::Image* arrow = _arrow.Get();
    if (!arrow) return;
    const std::string& direction = _currentStep->Arrow;
    if (direction == "None") arrow->GetGameObject().SetActive(false);
    // Once hidden the arrow stays hidden for the step.
    if (!arrow->GetGameObject().ActiveSelf()) return;
    // The unrotated image serves "Left"; the other sides turn it. An unknown direction keeps all
    // three at zero and puts the arrow on the target point.
    float ax = 0, ay = 0, rotation = 0;
    if (direction == leftType) ax = -1;
    else if (direction == rightType) ax = 1, rotation = 180;
    else if (direction == topType) ay = 1, rotation = 270;
    else if (direction == bottomType) ay = -1, rotation = 90;
    engine::RectTransform* rect = arrowRectComp.Get();
    if (!rect) return;
    // Only the width and height are used here, to push the arrow out by its own size.
    const engine::Rect own = GetRect(*rect);
    engine::RectTransform* parent = rect->ParentRect();
    const float s = parent && parent->LocalScale().x != 0 ? parent->LocalScale().x : 1.f;
    const float W = static_cast<float>(engine::Screen::Width()), H = static_cast<float>(engine::Screen::Height());
    // Viewport units become pixels here. For {0.4, 0.5, 0.1, 0.1} on 1000 by 500, a "Left" arrow
    // 50 wide under a parent of scale 1 lands at x = (0.5 - 0.1) * 1000 - 50 = 350, y = 250.
    rect->SetPosition({(r.x + r.width + ax * r.width) * W + ax * own.width / s, (r.y + ay * r.height) * H + ay * own.height / s, 0});
    rect->SetLocalEulerAngles({0, 0, rotation});
}

void TutorialOverlay::Describe(engine::reflect::TypeBuilder<TutorialOverlay>& type) {
    // The quoted names are independent of the members, so renaming a member does not rename its
    // registered field. Run-time state such as the current step is left out.
    type.Base<Overlay>()
        .Field("ZPos", &TutorialOverlay::ZPos)
        .Field("_infoPopup", &TutorialOverlay::_infoPopup)
        .Field("_skipLabel", &TutorialOverlay::_skipLabel)
        .Field("_rightCollider", &TutorialOverlay::_rightCollider)
        .Field("_leftCollider", &TutorialOverlay::_leftCollider)
        .Field("_bottomCollider", &TutorialOverlay::_bottomCollider)
        .Field("_topCollider", &TutorialOverlay::_topCollider)
        .Field("_background", &TutorialOverlay::_background)
        .Field("_arrow", &TutorialOverlay::_arrow)
        .Field("_circleTexture", &TutorialOverlay::_circleTexture)
        .Field("_rectTexture", &TutorialOverlay::_rectTexture)
        .Field("_anchorTop", &TutorialOverlay::_anchorTop)
        .Field("_anchorBottom", &TutorialOverlay::_anchorBottom)
        .Field("_openBugReporterButtonArea", &TutorialOverlay::_openBugReporterButtonArea);
}

REGISTER_TEMPLATE_COMPONENT(Overlay);
REGISTER_TEMPLATE_COMPONENT(TutorialOverlay);

// --- the control ---

Overlay* OverlayControl::ShowOverlay(const std::string& className) {
    const std::string path = std::string(ModificatorWindowsPath) + "/" + className;
    const auto prefab = engine::Resources::Load<engine::Template>(path);
    if (!prefab) {
        engine::Debug::LogError("Can't find overlay of " + path);
        return nullptr;
    }
    // Destroyed only after the new template has loaded, so a failed load leaves the present
    // overlay in place.
    if (Overlay* old = _currentOverlay.Get()) engine::DestroyImmediate(&old->GetGameObject());
    engine::GameObject* made = engine::Instantiate(*prefab, &GetGameObject());
    Overlay* overlay = made ? made->GetComponent<Overlay>() : nullptr;
    // If the instance carries no Overlay, the handle becomes empty and the caller gets null.
    _currentOverlay = engine::Handle<Overlay>(overlay);
    if (auto* tutorialOverlay = dynamic_cast<TutorialOverlay*>(overlay)) tutorialOverlay->Setup(signalBus, tutorial);
    return overlay;
}

void OverlayControl::Construct(engine::di::SignalBus& bus, Services::ITutorial& owner) {
    signalBus = &bus;
    // Null when the service is not a Tutorial; overlays then copy each step row and never end an
    // unreachable one. Both pointers are borrowed, so their owners must outlive the control.
    tutorial = dynamic_cast<Tutorial*>(&owner);
}

void OverlayControl::HideOverlay() {
    if (!_currentOverlay) return;
    StartCoroutine(HideLater());
}

engine::Routine OverlayControl::HideLater() {
    co_await engine::WaitFrames(4);
    // The overlay is deactivated, not destroyed: the handle still refers to it until the next
    // ShowOverlay replaces it.
    if (Overlay* overlay = _currentOverlay.Get()) overlay->GetGameObject().SetActive(false);
}

OverlayControl& OverlayControl::CreateIn(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("Overlays", &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Anchors on the parent's corners with zero offsets make the control resize along with its
    // parent.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return object.AddComponent<OverlayControl>();
}

void OverlayControl::Describe(engine::reflect::TypeBuilder<OverlayControl>&) {}

Services::ITutorialOverlay* OverlayControlService::ShowTutorialOverlay() {
    OverlayControl* overlays = TutorialScene::Overlays();
    if (!overlays) {
        engine::Debug::LogError("Can't find overlay of " + std::string(OverlayControl::ModificatorWindowsPath) + "/" +
                                TutorialOverlay::ClassName);
        return nullptr;
    }
    // Also null when the template fails to load or its overlay is of another class, so callers
    // have to check.
    return overlays->ShowOverlay<TutorialOverlay>();
}

void OverlayControlService::HideOverlay() {
    if (OverlayControl* overlays = TutorialScene::Overlays()) overlays->HideOverlay();
}
