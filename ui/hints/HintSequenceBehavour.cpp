/*
 * Opens a hint panel for the selected cell of a scrolling list and closes it again, keeping at
 * most one selected cell per list. A tap enters through SetSelection, and SetSelectedSetter either
 * closes the hint of the same cell or starts OpenRoutine, which closes other hints, fills the
 * panel and plays the pack's opening. Closing goes mostly through HideHint, which needs the
 * selection to find the pack, so the selection is cleared after it. Waits and callbacks can end
 * late, so the counter openings tells them whether a newer opening has taken over. Update drops a
 * selection whose cell has vanished or moved to another pack.
 */
#include "ui/hints/HintSequenceBehavour.h"

#include <algorithm>

#include "economy/modifications/Modification.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/hints/IHintPanel.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/lists/IQueryObjectSetter.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace {
// The interface pointer alone cannot tell whether its object still lives, but a handle to the
// component can. A setter that is no component gives null and then counts as not selected.
engine::Component* AsComponent(IQueryObjectSetter* setter) { return dynamic_cast<engine::Component*>(setter); }
}  // namespace

void HintSequenceBehavour::Awake() {
    if (!_scrollRect) _scrollRect = GetGameObject().GetComponentInParent<engine::ScrollRect>(true);
}

// _selectedSetter may point to a destroyed object, so it is handed out only while _selectedLife is
// still valid.
IQueryObjectSetter* HintSequenceBehavour::SelectedSetter() const { return _selectedLife ? _selectedSetter : nullptr; }

ModificatorsPackCtrl* HintSequenceBehavour::LastOpenedPack() const { return _lastOpenedPack.Get(); }

void HintSequenceBehavour::ClearSelection() {
    _selectedSetter = nullptr;
    _selectedLife = nullptr;
}

void HintSequenceBehavour::SetScrollEnabled(bool enabled) {
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetEnabled(enabled);
}

void HintSequenceBehavour::SetSelection(IQueryObjectSetter* setter) {
    // Taps within 0.1 seconds of an accepted one are ignored. On an inactive object no routine can
    // lift the lock, so it stays until OnEnable.
    if (!isEnableClick) return;
    isEnableClick = false;
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(EnableClickLater());
    SetSelectedSetter(setter);
}

engine::Routine HintSequenceBehavour::EnableClickLater() {
    co_await engine::WaitForSeconds(0.1f);
    isEnableClick = true;
}

void HintSequenceBehavour::SetSelectedSetter(IQueryObjectSetter* value) {
    // Null is ignored and does not deselect; Hide is the way to do that.
    if (!value) return;
    value->Selected(false);
    // A second tap on the selected cell closes its hint. HideHint comes first because it finds the
    // cell and the pack through the selection.
    if (value == SelectedSetter()) {
        HideHint(true, false, nullptr);
        ClearSelection();
        return;
    }
    // The cell selected before is no longer marked as selected.
    if (IQueryObjectSetter* previous = SelectedSetter()) previous->Selected(false);
    PlaySelectionAnim(SelectedSetter(), false);
    _selectedSetter = value;
    _selectedLife = AsComponent(value);
    // Raised before the routine starts, because OpenRoutine copies the new value as its own
    // number.
    ++openings;
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(OpenRoutine());
    _isOpened = true;
}

ModificatorsPackCtrl* HintSequenceBehavour::GetHintPack() {
    IQueryObjectSetter* selected = SelectedSetter();
    if (!selected) return nullptr;
    if (engine::GameObject* cell = selected->GetCellObject()) {
        // A cell with no pack above it leaves the pack found last in _packCtrl, and that one is
        // returned. Without a selection the result is null even if a pack is remembered.
        if (auto* pack = cell->GetComponentInParent<ModificatorsPackCtrl>(true)) _packCtrl = pack;
    }
    return _packCtrl.Get();
}

void HintSequenceBehavour::PlaySelectionAnim(IQueryObjectSetter* setter, bool forward) {
    if (!setter) return;
    engine::GameObject* cell = setter->GetCellObject();
    if (!cell) return;
    if (auto* button = cell->GetComponent<OpenHintCellButton>()) {
        button->PlaySelectionAnim(forward);
        // The name state is the opposite of the selection: false while the cell is selected, true
        // once it is released.
        button->SetNameState(!forward);
    }
}

engine::Routine HintSequenceBehavour::OpenRoutine() {
    // Keeps Update from taking a half-finished opening for a cell that has moved.
    _isPlaying = true;
    // If this opening is number 1 and another tap comes during the wait below, openings becomes 2
    // and this routine gives up. It leaves _isPlaying set, for the newer routine to clear.
    const uint64_t opening = openings;
    // Held as a handle because the pack may be destroyed while the other lists close.
    engine::Handle<ModificatorsPackCtrl> pack = GetHintPack();
    if (useMultipleHints) {
        std::vector<engine::Handle<HintSequenceBehavour>> others;
        auto* root = GetGameObject().GetComponentInParent<ModificationWindowBehaviour>(true);
        if (!root) {
            engine::Debug::LogError("Root ModificationWindowBehaviour does not found");
        } else {
            for (ModificatorsPackCtrl* other : root->GetGameObject().GetComponentsInChildren<ModificatorsPackCtrl>()) {
                // Only visible, open packs of other lists count. One list can hold several packs,
                // so it is added once and HideHint is called once for it.
                if (!other->GetGameObject().ActiveInHierarchy() || other == pack.Get() || other->isClosed()) continue;
                auto* list = other->GetGameObject().GetComponentInParent<HintSequenceBehavour>(true);
                if (!list || list == this) continue;
                engine::Handle<HintSequenceBehavour> handle(list);
                if (std::find(others.begin(), others.end(), handle) == others.end()) others.push_back(handle);
            }
        }
        if (!others.empty()) co_await CloseOthers(std::move(others));
    }
    // A newer tap took over while the others closed.
    if (opening != openings) co_return;
    ModificatorsPackCtrl* last = _lastOpenedPack.Get();
    // A different pack of this same list closes without animation. If the new cell is in the same
    // pack, that pack stays open and its hint is just refilled.
    if (last && last != pack.Get()) {
        SetScrollEnabled(false);
        engine::Handle<HintSequenceBehavour> self(this);
        last->Play(false, false, false, [self] {
            if (HintSequenceBehavour* list = self.Get()) {
                list->SetScrollEnabled(true);
                if (auto* rect = engine::RectTransform::Of(list->GetGameObject()))
                    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
        });
    }
    // Read again after the wait: a tap on the same cell meanwhile clears the selection without
    // raising openings, and the opening then ends here.
    IQueryObjectSetter* selected = SelectedSetter();
    ModificatorsPackCtrl* target = pack.Get();
    if (!selected || !target || !HintPanelPrefab) {
        if (!HintPanelPrefab) engine::Debug::LogError("HintSequenceBehavour " + GetGameObject().Name() + " has no hint panel");
        _isPlaying = false;
        co_return;
    }
    selected->Selected(true);
    PlaySelectionAnim(selected, true);
    if (IHintPanel* hint = target->GetHint(*HintPanelPrefab)) {
        // The panel is filled and sized before its object is activated. A result that is not a
        // Modification reaches FillData as null.
        hint->SetBuyItemSetter(selected);
        hint->FillData(std::dynamic_pointer_cast<Modification>(selected->GetResultObject()));
        const auto* rect = engine::RectTransform::Of(GetGameObject());
        hint->InitGridCellsStretchersWidth(rect ? rect->GetRect().width : 0);
        if (engine::GameObject* hintObject = target->HintObject()) hintObject->SetActive(true);
    }
    // Set before the subscription and Play, because CheckGoodPosition does nothing without an
    // opened pack.
    _lastOpenedPack = target;
    SetScrollEnabled(false);
    // Drops the subscription to the pack opened before, so that only the current one can move the
    // list.
    _animDisposable.Dispose();
    _animDisposable = target->CheckNewSize.Subscribe([this](float height) { CheckGoodPosition(height); });
    engine::Handle<HintSequenceBehavour> self(this);
    // A hint that never reports a new size must not leave the list frozen.
    target->Play(true, true, true, [self] {
        HintSequenceBehavour* list = self.Get();
        // While a scroll tween is held, its own completion unlocks the list, so it is not unlocked
        // here in the middle of the movement.
        if (list && !list->_tween) list->SetScrollEnabled(true);
    });
    // Cleared without waiting for the callback of Play: the flag covers the routine, not the
    // animation.
    _isPlaying = false;
}

engine::Routine HintSequenceBehavour::CloseOthers(std::vector<engine::Handle<HintSequenceBehavour>> others) {
    // Lists close one after another, each followed by a 0.15 second pause, so two lists add 0.3
    // seconds to their closing times. A list destroyed during an earlier wait is skipped.
    for (const auto& handle : others) {
        HintSequenceBehavour* other = handle.Get();
        if (!other) continue;
        // Shared with the callback, which may still run after this routine has been stopped.
        auto done = std::make_shared<bool>(false);
        other->HideHint(true, true, [done] { *done = true; });
        co_await engine::WaitUntil([done] { return *done; });
        co_await engine::WaitForSeconds(0.15f);
    }
}

void HintSequenceBehavour::HideHint(bool animate, bool resetSelected, std::function<void()> onDone) {
    _isOpened = false;
    PlaySelectionAnim(SelectedSetter(), false);
    ModificatorsPackCtrl* pack = GetHintPack();
    if (pack) {
        SetScrollEnabled(false);
        engine::Handle<HintSequenceBehavour> self(this);
        // If the hint closes during opening 3 and a tap starts opening 4, the late callback sees
        // the difference and leaves the new selection alone.
        const uint64_t opening = openings;
        pack->Play(false, false, animate, [self, opening, resetSelected, onDone] {
            if (HintSequenceBehavour* list = self.Get()) {
                list->SetScrollEnabled(true);
                // Closed after a newer opening: that one owns the selection now.
                if (list->openings == opening) {
                    SelectedModificationHolder::Reset();
                    if (resetSelected) list->ClearSelection();
                }
            }
            // Called even when this list is gone, since CloseOthers of another list may be waiting
            // for it. Without a pack it is called at once.
            if (onDone) onDone();
        });
    } else {
        if (resetSelected) ClearSelection();
        if (onDone) onDone();
    }
    // Forgotten right away, not when the animation ends, so that the next OpenRoutine does not
    // close the same pack again.
    _lastOpenedPack = nullptr;
}

void HintSequenceBehavour::Hide() {
    IQueryObjectSetter* selected = SelectedSetter();
    if (!selected) return;
    // The selection is kept through this call, because the pack is found from it, and is cleared
    // at the end.
    HideHint(true, false, nullptr);
    selected->Selected(false);
    ClearSelection();
}

void HintSequenceBehavour::CheckGoodPosition(float height) {
    ModificatorsPackCtrl* pack = _lastOpenedPack.Get();
    if (!pack) return;
    // A second size report replaces the running tween, so two tweens never pull the content at
    // once. Both ways out below see to unlocking the scroll.
    if (engine::Tween* running = _tween.Get()) running->Kill(false);
    _tween = nullptr;
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    auto* packRect = engine::RectTransform::Of(pack->GetGameObject());
    const float a = packRect ? packRect->AnchoredPosition().y : 0;
    const float b = _goodPositionYOffset;
    // Scrolls only if the content is short of the wanted position. With height 300, a = -500 and b
    // = 600 the goal is 300 + 500 - 600 = 200: content at 50 moves to 200, content at 250 stays.
    // An offset of 0 or less turns this off.
    if (b > 0 && content && content->AnchoredPosition().y < height - a - b) {
        engine::Handle<HintSequenceBehavour> self(this);
        engine::Tween& tween = engine::DOAnchorPosY(*content, height - a - b, 0.195f);
        tween.SetEase(engine::Ease::OutSine).OnComplete([self] {
            if (HintSequenceBehavour* list = self.Get()) list->SetScrollEnabled(true);
        });
        _tween = &tween;
        return;
    }
    SetScrollEnabled(true);
}

// Needs a live _lastOpenedPack, which Update checks before the call. It plays the old pack
// directly because HideHint would look up the pack from the cell and find the new one.
void HintSequenceBehavour::CloseMovedHint() {
    // A refill moved the selected cell to another pack: its hint must not stay behind in the old one.
    ModificatorsPackCtrl* old = _lastOpenedPack.Get();
    _isOpened = false;
    PlaySelectionAnim(SelectedSetter(), false);
    engine::Handle<HintSequenceBehavour> self(this);
    old->Play(false, false, false, [self] {
        if (HintSequenceBehavour* list = self.Get()) list->SetScrollEnabled(true);
    });
    if (IQueryObjectSetter* selected = SelectedSetter()) selected->Selected(false);
    _lastOpenedPack = nullptr;
    ClearSelection();
    SelectedModificationHolder::Reset();
}

void HintSequenceBehavour::Update() {
    // The order matters: _selectedLife is tested first, so GetCellObject is not called on a
    // destroyed setter.
    if (_selectedSetter && (!_selectedLife || !_selectedSetter->GetCellObject())) {
        // If the setter itself is gone, HideHint finds no pack and only resets the state. If just
        // the cell is gone, the remembered pack is closed.
        if (_lastOpenedPack) HideHint(false, false, nullptr);
        SelectedModificationHolder::Reset();
        ClearSelection();
        return;
    }
    if (_isOpened && !_isPlaying && _lastOpenedPack && _selectedSetter) {
        // The setter is alive here, since the check above has already returned otherwise.
        engine::GameObject* cell = _selectedSetter->GetCellObject();
        auto* now = cell ? cell->GetComponentInParent<ModificatorsPackCtrl>(true) : nullptr;
        if (now && now != _lastOpenedPack.Get()) CloseMovedHint();
    }
}

void HintSequenceBehavour::OnEnable() {
    // A disable during the 0.1 second wait stops the routine that would have lifted the lock.
    isEnableClick = true;
    ModificatorsPackCtrl* pack = GetHintPack();
    IQueryObjectSetter* selected = SelectedSetter();
    // OnDisable clears the selection, so one found here was made while the list was disabled; its
    // data is filled in now.
    if (pack && selected && HintPanelPrefab) {
        if (IHintPanel* hint = pack->GetHint(*HintPanelPrefab))
            hint->FillData(std::dynamic_pointer_cast<Modification>(selected->GetResultObject()));
    } else {
        SelectedModificationHolder::Reset();
    }
}

void HintSequenceBehavour::OnDisable() {
    // Routines stop with the object; an opening cut short must not stay "playing".
    _isPlaying = false;
    // Closes without animation, and before ClearSelection, which would leave it no pack to find.
    HideHint(false, false, nullptr);
    ClearSelection();
}

void HintSequenceBehavour::OnDestroy() {
    // The subscription captures a bare this, so it must end before the object does.
    _animDisposable.Dispose();
    if (engine::Tween* running = _tween.Get()) running->Kill(false);
}

void HintSequenceBehavour::Describe(engine::reflect::TypeBuilder<HintSequenceBehavour>& type) {
    // Only the settings are described; selection, opened pack and tween are state of the running
    // list.
    type.Field("HintPanelPrefab", &HintSequenceBehavour::HintPanelPrefab)
        .Field("useMultipleHints", &HintSequenceBehavour::useMultipleHints)
        .Field("_goodPositionYOffset", &HintSequenceBehavour::_goodPositionYOffset)
        .Field("_scrollRect", &HintSequenceBehavour::_scrollRect);
}

REGISTER_TEMPLATE_COMPONENT(HintSequenceBehavour);
