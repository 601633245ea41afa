#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/keepers/KeeperEvent.h"
#include "ui/animations/UiAnimations.h"
#include "ui/hints/HintSequenceBehavour.h"
#include "ui/lists/ModificatorsPackCtrl.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IQueryObjectSetter;

// The button on every cell of a packed list: a tap opens (or closes) the
// cell's hint through its list. It also carries the selection frame's
// animation and the cell's boost marks.
class OpenHintCellButton : public engine::Component {
public:
    // Raised when any cell's big-boost mark changes.
    static KeeperEvent<bool>& SetBigBoostAnim();

    float selectionAnimDuration = 0.2f;
    bool useAllDirectionsExpanding = false;
    float backYOffsetForBottomItems = 10;
    engine::Handle<HintSequenceBehavour> _sequensePanel;
    engine::Handle<engine::RectTransform> _container;
    engine::Handle<PlayAlphaMaskAnim> _alphaAnim;
    engine::Handle<engine::GameObject> _adVideoBoostObj;
    engine::Handle<engine::GameObject> _bigBoostObj;
    engine::Handle<engine::GameObject> _nameObj;

    ModificatorsPackCtrl::Direction direction() const { return _direction; }
    IQueryObjectSetter* ObjectSetter() const { return objectSetter; }

    void OnButtonClick();
    virtual void PlaySelectionAnim(bool forward);
    void SetAdVideoAnimState(bool state);
    void SetBigBoostAnimState(bool state);
    void SetNameState(bool state);

    static void Describe(engine::reflect::TypeBuilder<OpenHintCellButton>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    HintSequenceBehavour* List();
    bool BackKeyTakenByPopups() const;

    IQueryObjectSetter* objectSetter = nullptr;
    ModificatorsPackCtrl::Direction _direction = ModificatorsPackCtrl::Direction::Bottom;
    bool directionSet = false;
    engine::Handle<engine::Tween> selectionTween;
};
