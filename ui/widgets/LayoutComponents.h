#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Sizes a grid's cells so that visibleItemsCount of them fill the viewport's width.
class GridCellsStretcher : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _viewportRect;
    engine::Handle<engine::GridLayoutGroup> _grid;
    engine::Handle<engine::RectTransform> RectDonor;
    float viewportWidth = 0;
    float viewportHeight = 0;
    bool useGridConstraint = false;
    float visibleItemsCount = 4;
    int frameToWait = 0;
    bool useVertical = false;

    // The packed lists and the detail panel set the width from outside.
    void RecalculateGrid(float width, engine::RectTransform* rectTransform);
    void Execute();
    bool IsExecuted() const { return _isExecuted; }

    static void Describe(engine::reflect::TypeBuilder<GridCellsStretcher>& type);

protected:
    void Start() override;

private:
    engine::Routine WaitAndExecute();
    engine::Handle<engine::RectTransform> _rectTransform;
    bool _isExecuted = false;
};

// Keeps a fixed-column (or fixed-row) grid's cells filling its own rect, every frame.
class GridLayoutCellSizeUpdater : public engine::Component {
public:
    engine::Handle<engine::GridLayoutGroup> _layout;
    engine::Handle<engine::RectTransform> rectTransCmponent;
    // Square cells.
    bool DoRect = false;

    void UpdateCellSize();

    static void Describe(engine::reflect::TypeBuilder<GridLayoutCellSizeUpdater>& type);

protected:
    void Awake() override;
    void Start() override { UpdateCellSize(); }
    void Update() override { UpdateCellSize(); }
};

// Centres four and a half columns' worth of cells by a left padding from the screen's width and density.
class VerticalGridUpdater : public engine::Component {
public:
    static constexpr float neededCellCount = 4.0f;
    static constexpr float addCellCount = 4.5f;
    // Used when the display reports no density.
    static constexpr float DefaultDpi = 160.0f;

    engine::Handle<engine::LayoutGroup> layoutGroup;
    int leftPadding = 0;

    static int PaddingFor(float screenWidth, float dpi);

protected:
    void Awake() override;
    void LateUpdate() override;
};

// Sets a list container's height from its child count whenever that count changes.
class ScrolWindowController : public engine::Component {
public:
    engine::Handle<engine::RectTransform> scrollWindow;
    int childPrevCount = 0;
    float childHeight = 0;
    float layoutGroupSpasing = 0;
    float startYPos = 0;

    static void Describe(engine::reflect::TypeBuilder<ScrolWindowController>& type);

protected:
    void Awake() override;
    void Update() override;
};

// A scroll view that eases its content back inside when it was pulled past either end.
class ScrollRectRestrictor : public engine::ScrollRect {
public:
    bool useCustomMovementTypeLogic = false;
    float _power = 10;
    // True while a hint sequence animates the list (the hint cells set it); the list then stays put.
    std::function<bool()> _hintSequenceBehavour;

    bool IsDragging() const { return _isDragging; }
    void Restrict(float deltaTime);

    static void Describe(engine::reflect::TypeBuilder<ScrollRectRestrictor>& type);

protected:
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void LateUpdate() override;

private:
    bool _isDragging = false;
};
