#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/ScrollRect.h"
#include "ui/lists/ModificatorsPackCtrl.h"

namespace engine {
class Template;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IQueryObjectSetter;

// One per packed list: opens the tapped cell's detail panel inside the cell's
// pack, closes the pack opened before, keeps the growing panel in view, and
// in windows with several lists closes the other lists' panels first.
class HintSequenceBehavour : public engine::Component {
public:
    std::shared_ptr<engine::Template> HintPanelPrefab;
    bool useMultipleHints = false;
    // Margin kept above an opened hint when it grows; 0 or less: no scrolling.
    float _goodPositionYOffset = 0;
    engine::Handle<engine::ScrollRect> _scrollRect;
    bool isEnableClick = true;

    IQueryObjectSetter* SelectedSetter() const;
    void SetSelectedSetter(IQueryObjectSetter* value);
    // A tap: ignored within 0.1 s of the last accepted one.
    void SetSelection(IQueryObjectSetter* setter);
    void Hide();
    void HideHint(bool animate, bool resetSelected, std::function<void()> onDone);

    bool IsOpened() const { return _isOpened; }
    bool isPlaying() const { return _isPlaying; }
    ModificatorsPackCtrl* LastOpenedPack() const;

    static void Describe(engine::reflect::TypeBuilder<HintSequenceBehavour>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine EnableClickLater();
    engine::Routine OpenRoutine();
    engine::Routine CloseOthers(std::vector<engine::Handle<HintSequenceBehavour>> others);
    ModificatorsPackCtrl* GetHintPack();
    void PlaySelectionAnim(IQueryObjectSetter* setter, bool forward);
    void CheckGoodPosition(float height);
    void SetScrollEnabled(bool enabled);
    void ClearSelection();
    void CloseMovedHint();

    engine::Handle<engine::Tween> _tween;
    engine::Subscription _animDisposable;
    IQueryObjectSetter* _selectedSetter = nullptr;
    engine::Handle<engine::Component> _selectedLife;
    bool _isPlaying = false;
    engine::Handle<ModificatorsPackCtrl> _packCtrl;
    engine::Handle<ModificatorsPackCtrl> _lastOpenedPack;
    bool _isOpened = false;
    // Counts openings: a close that finishes after a newer opening leaves the
    // new selection alone.
    uint64_t openings = 0;
};
