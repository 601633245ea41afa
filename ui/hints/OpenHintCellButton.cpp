/*
 * Passes a cell's tap to the list that owns it and turns Escape into a close of that list's hint.
 * Awake finds the setter that stands for the cell, and a tap passes it to the list, which decides
 * whether to open or close. The first OnEnable settles which way the hint container grows and
 * lines the container up for it. The remaining methods switch the frame and the marks on request,
 * and each of them does nothing when its object is not set.
 */
#include "ui/hints/OpenHintCellButton.h"

#include "engine/anim/Tween.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "ui/animations/UiAnimations.h"
#include "ui/hints/HintSequenceBehavour.h"
#include "ui/lists/IQueryObjectSetter.h"
#include "ui/windows/IWindowPopups.h"
#include "ui/windows/ModificationPanelBehaviour.h"

// The event lives in a function static, so it is built at the first call, whichever cell or
// listener comes first, and all cells share it.
KeeperEvent<bool>& OpenHintCellButton::SetBigBoostAnim() {
    static KeeperEvent<bool> event;
    return event;
}

void OpenHintCellButton::Awake() {
    // The cell's own button opens its hint.
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) button->OnClick.AddListener([this] { OnButtonClick(); });
    // The setter is found by its interface, so any cell class will do. The first match in
    // component order wins; with none, objectSetter stays null and taps pass null to the list.
    for (int i = 0; i < GetGameObject().ComponentCount(); ++i) {
        if (auto* setter = dynamic_cast<IQueryObjectSetter*>(GetGameObject().GetComponentAt(i))) {
            objectSetter = setter;
            break;
        }
    }
}

void OpenHintCellButton::OnEnable() {
    // Runs once per cell. The Top branch adds an offset to the current position, so a second run
    // would shift the frame again: with the default 10, from y 0 to 10 and then to 20.
    if (directionSet) return;
    directionSet = true;
    if (!useAllDirectionsExpanding) {
        _direction = ModificatorsPackCtrl::Direction::Bottom;
        return;
    }
    engine::GameObject* parent = GetGameObject().Parent();
    // A cell whose parent is the first among its siblings expands to the Bottom; one under a later
    // parent, or with no parent, expands to the Top.
    _direction = parent && parent->GetSiblingIndex() == 0 ? ModificatorsPackCtrl::Direction::Bottom
                                                          : ModificatorsPackCtrl::Direction::Top;
    if (engine::RectTransform* content = _container.Get()) {
        const engine::Vector2 anchor = _direction == ModificatorsPackCtrl::Direction::Bottom ? engine::Vector2{0.5f, 1}
                                                                                              : engine::Vector2{0.5f, 0};
        // Anchors and pivot are the same point and the offset is zero, so that point of the
        // container stays pinned to the same point of its parent, and a change of height moves the
        // opposite edge.
        content->SetAnchorMin(anchor);
        content->SetAnchorMax(anchor);
        content->SetPivot(anchor);
        content->SetAnchoredPosition({0, 0});
    }
    if (_direction == ModificatorsPackCtrl::Direction::Top) {
        if (PlayAlphaMaskAnim* frame = _alphaAnim.Get()) {
            if (engine::GameObject* selected = frame->GetGameObject().FindChild("Selected")) {
                if (auto* rect = engine::RectTransform::Of(*selected)) {
                    engine::Vector2 position = rect->AnchoredPosition();
                    position.y += backYOffsetForBottomItems;
                    rect->SetAnchoredPosition(position);
                }
            }
        }
    }
}

// The search starts at the parent, so a list component on the cell itself is not considered. The
// result is kept in _sequensePanel and looked up again only while that handle is empty.
HintSequenceBehavour* OpenHintCellButton::List() {
    if (!_sequensePanel) {
        if (engine::GameObject* parent = GetGameObject().Parent())
            _sequensePanel = parent->GetComponentInParent<HintSequenceBehavour>(true);
    }
    return _sequensePanel.Get();
}

void OpenHintCellButton::OnButtonClick() {
    // The first-time mark goes off before the list sees the tap, so it is cleared even when the
    // list ignores the tap as too early.
    if (objectSetter) objectSetter->FirstTimeShow(false);
    if (HintSequenceBehavour* list = List()) list->SetSelection(objectSetter);
}

bool OpenHintCellButton::BackKeyTakenByPopups() const {
    if (auto* host = GetGameObject().GetComponentInParent<ModificationPanelBehaviour>(true)) {
        if (IWindowPopups* popups = host->Popups()) return popups->BackKeyTakenByPopups();
    }
    return false;
}

void OpenHintCellButton::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    engine::Debug::Log("OpenHintCellButton");
    HintSequenceBehavour* list = _sequensePanel.Get();
    // Reads the handle directly instead of calling List(), so a cell that has no list yet does not
    // start a search on a key press.
    if (!list || !list->IsOpened()) return;
    // A popup open at any time this frame took the key.
    if (BackKeyTakenByPopups()) return;
    list->Hide();
}

void OpenHintCellButton::PlaySelectionAnim(bool forward) {
    PlayAlphaMaskAnim* frame = _alphaAnim.Get();
    if (!frame) return;
    // Two tweens writing the same progress would fight, so the running one is stopped first. The
    // new one reads the current progress through its getter, so a reversal goes on from where the
    // frame stands.
    if (engine::Tween* running = selectionTween.Get()) running->Kill(false);
    // The lambdas hold a handle, not the raw pointer, so a frame destroyed halfway through the
    // tween is skipped.
    engine::Handle<PlayAlphaMaskAnim> target(frame);
    engine::Tween& tween = engine::Tween::To<float>(
        [target] { return target ? target->progress : 0.0f; },
        [target](float value) {
            if (PlayAlphaMaskAnim* live = target.Get()) live->progress = value;
        },
        forward ? 0.5f : -0.2f, selectionAnimDuration);
    tween.SetTarget(frame);
    selectionTween = &tween;
}

void OpenHintCellButton::SetAdVideoAnimState(bool state) {
    engine::GameObject* mark = _adVideoBoostObj.Get();
    if (mark && mark->ActiveSelf() != state) mark->SetActive(state);
}

void OpenHintCellButton::SetBigBoostAnimState(bool state) {
    engine::GameObject* mark = _bigBoostObj.Get();
    // Leaving early when nothing changes also keeps the event quiet: listeners hear of real
    // changes only, and a cell without the mark raises none.
    if (!mark || mark->ActiveSelf() == state) return;
    mark->SetActive(state);
    SetBigBoostAnim().Invoke([](const std::string& what) { engine::Debug::LogError("SetBigBoostAnim: " + what); },
                             state);
}

void OpenHintCellButton::SetNameState(bool state) {
    engine::GameObject* name = _nameObj.Get();
    if (name && name->ActiveSelf() != state) name->SetActive(state);
}

void OpenHintCellButton::Describe(engine::reflect::TypeBuilder<OpenHintCellButton>& type) {
    // The strings are the names under which templates give these fields their values, so renaming
    // one cuts it off from existing templates. Runtime state such as the direction and the tween
    // is left out.
    type.Field("selectionAnimDuration", &OpenHintCellButton::selectionAnimDuration)
        .Field("useAllDirectionsExpanding", &OpenHintCellButton::useAllDirectionsExpanding)
        .Field("backYOffsetForBottomItems", &OpenHintCellButton::backYOffsetForBottomItems)
        .Field("_sequensePanel", &OpenHintCellButton::_sequensePanel)
        .Field("_container", &OpenHintCellButton::_container)
        .Field("_alphaAnim", &OpenHintCellButton::_alphaAnim)
        .Field("_adVideoBoostObj", &OpenHintCellButton::_adVideoBoostObj)
        .Field("_bigBoostObj", &OpenHintCellButton::_bigBoostObj)
        .Field("_nameObj", &OpenHintCellButton::_nameObj);
}

REGISTER_TEMPLATE_COMPONENT(OpenHintCellButton);
