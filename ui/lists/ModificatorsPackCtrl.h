#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/anim/Tween.h"
#include "engine/rx/Subject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Template;
class Tween;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace engine::reflect
class IHintPanel;

// One row of a packed list: a grid of at most four cells and a container
// that holds at most one hint panel, opened and closed with a short animation.
//
// Every Play calls its onDone exactly once: when its animation ends, when a
// newer Play stops it, or at once when the hint cannot be animated; a waiter
// on a pack therefore never hangs.
class ModificatorsPackCtrl : public engine::Component {
public:
    static constexpr const char* HINT_ITEM_TAG = "HintItem";
    static constexpr int MAX_CHILD_COUNT = 4;

    enum class Direction { Top = 0, Bottom = 1 };

    float openAnimDuration = 2;
    float closeAnimDuration = 0.2f;
    float changePackCloseAnimSpeed = 30;
    float hintBottomPadding = 13;
    bool ChangeLeftPadding = true;
    bool useAllDirectionsExpanding = false;
    // The hint content's new bottom offset (absolute), for the hint host.
    engine::Subject<float> CheckNewSize;

    engine::Handle<engine::GridLayoutGroup> _layout;
    engine::Handle<engine::RectTransform> _hintContainer;
    engine::Handle<engine::LayoutElement> _hintLayout;
    engine::Handle<engine::VerticalLayoutGroup> _vertLayout;

    virtual int childCount() const;
    virtual bool isFull() const;
    bool isEmpty() const;
    bool isClosed() const;
    engine::GridLayoutGroup* Layout() const { return _layout.Get(); }
    virtual int MaxChildCount() const { return MAX_CHILD_COUNT; }

    virtual void Add(engine::RectTransform& tr);
    void Remove(engine::RectTransform& tr);

    // The pack's hint panel, made from hintTemplate on first use (hidden, y scale 0).
    IHintPanel* GetHint(const engine::Template& hintTemplate);
    IHintPanel* CurrentHint() const;
    engine::GameObject* HintObject() const { return _hintObj.Get(); }
    void ResetHintObject();

    void Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler);
    void UpdatePanelToBoost();
    bool IsAnimating() const { return _playCor.IsRunning(); }

    // The summed height of the active "HintItem" rows under maskContent.
    static float GetHintHeight(engine::RectTransform& maskContent);

    static void Describe(engine::reflect::TypeBuilder<ModificatorsPackCtrl>& type);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Puts the hint container after the cells for the first pack of its parent, before them otherwise.
    void PlaceHintContainerByPosition();

private:
    engine::Routine PlayRoutine(bool forward, bool change, bool animate);
    void RunToEnd(bool forward, bool change);
    engine::RectTransform* MaskContent();
    void SetMaskBottom(float value);
    void ScaleHintY(float to, float duration);
    void Done();
    void SetLeftPadding();

    engine::Handle<engine::Tween> _tweenResize;
    bool _boostUpdated = false;
    std::function<void()> _onDoneHandler;
    // The completion of the running Play that has not been called yet.
    std::function<void()> _pendingDone;
    engine::Handle<engine::RectTransform> _maskContent;
    engine::RoutineHandle _playCor;
    IHintPanel* _hint = nullptr;
    engine::Handle<engine::GameObject> _hintObj;
    engine::Handle<engine::RectTransform> _hintRectTr;
    engine::Handle<engine::CanvasGroup> _hintCanvasGroup;
    bool leftPaddingSet = false;
    int editorLeftPadding = -1;
};

// Ship rows: the hint always opens by the pack's position.
class ShipsModificatorsPackCtrl : public ModificatorsPackCtrl {
public:
    void Add(engine::RectTransform& tr) override;
    static void Describe(engine::reflect::TypeBuilder<ShipsModificatorsPackCtrl>& type);
};

// Train rows: one cell each. The cells are the pack's own children, next to its hint container.
class TrainsModificatorsPackCtrl : public ModificatorsPackCtrl {
public:
    static constexpr int MAX_CHILD_COUNT = 1;
    int childCount() const override;
    bool isFull() const override;
    int MaxChildCount() const override { return MAX_CHILD_COUNT; }
    static void Describe(engine::reflect::TypeBuilder<TrainsModificatorsPackCtrl>& type);
};
