/*
 * Sizes and places lists and grids from measured rects, screen data and child counts. The
 * stretcher runs one frame after Start or on request, while the other components check again every
 * frame and skip the write when nothing needs changing. The scroll view extends its base's drag
 * and late-update handlers to ease content back within limits between drags. The components share
 * no state with one another.
 */
#include "ui/widgets/LayoutComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Screen.h"

void GridCellsStretcher::Start() {
    _rectTransform = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(GetGameObject()));
    StartCoroutine(WaitAndExecute());
}

engine::Routine GridCellsStretcher::WaitAndExecute() {
    co_await engine::NextFrame{};
    // An Execute made during the wait, for example through RecalculateGrid, has already sized the
    // cells, so the delayed pass is skipped.
    if (!_isExecuted) Execute();
}

void GridCellsStretcher::RecalculateGrid(float width, engine::RectTransform* rectTransform) {
    // This width counts only while RectDonor yields no rect; a live donor overwrites it in
    // Execute.
    viewportWidth = width;
    RectDonor = engine::Handle<engine::RectTransform>(rectTransform);
    Execute();
}

void GridCellsStretcher::Execute() {
    // Set before the checks, so a run that returns early also counts as executed.
    _isExecuted = true;
    engine::GridLayoutGroup* grid = _grid.Get();
    if (!grid) return;
    if (engine::RectTransform* donor = RectDonor.Get()) viewportWidth = donor->GetRect().width;
    if (useGridConstraint) visibleItemsCount = static_cast<float>(grid->ConstraintCount());
    // Width sources rank as donor, stored non-zero width, viewport, then the object's own rect. A
    // measured width stays in viewportWidth, so later runs without a donor reuse it instead of
    // measuring again.
    if (viewportWidth == 0) {
        if (engine::RectTransform* viewport = _viewportRect.Get())
            viewportWidth = viewport->GetRect().width;
        else if (engine::RectTransform* own = engine::RectTransform::Of(GetGameObject()))
            viewportWidth = own->GetRect().width;
    }
    // A grid constrained to no cells has no cell width to give.
    if (!(visibleItemsCount > 0)) {
        // The negated test sends NaN here as well as zero and negative counts.
        engine::Debug::LogWarning("GridCellsStretcher: no visible items to size the cells for; cells left as they are");
        return;
    }
    engine::Vector2 cell = grid->CellSize();
    // A viewport 400 wide with 4 visible items gives cells 100 wide; spacing and padding are not
    // subtracted.
    cell.x = viewportWidth / visibleItemsCount;
    if (useVertical) {
        if (engine::RectTransform* viewport = _viewportRect.Get()) cell.y = viewport->GetRect().height / visibleItemsCount;
    }
    grid->SetCellSize(cell);
}

void GridCellsStretcher::Describe(engine::reflect::TypeBuilder<GridCellsStretcher>& type) {
    type.Field("_viewportRect", &GridCellsStretcher::_viewportRect)
        .Field("_grid", &GridCellsStretcher::_grid)
        .Field("RectDonor", &GridCellsStretcher::RectDonor)
        .Field("viewportWidth", &GridCellsStretcher::viewportWidth)
        .Field("viewportHeight", &GridCellsStretcher::viewportHeight)
        .Field("useGridConstraint", &GridCellsStretcher::useGridConstraint)
        .Field("visibleItemsCount", &GridCellsStretcher::visibleItemsCount)
        .Field("frameToWait", &GridCellsStretcher::frameToWait)
        .Field("useVertical", &GridCellsStretcher::useVertical);
}

void GridLayoutCellSizeUpdater::Awake() {
    // Handles assigned beforehand are kept; only empty ones are looked up on this object.
    if (!_layout) _layout = engine::Handle<engine::GridLayoutGroup>(GetGameObject().GetComponent<engine::GridLayoutGroup>());
    if (!rectTransCmponent)
        rectTransCmponent = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(GetGameObject()));
}

void GridLayoutCellSizeUpdater::UpdateCellSize() {
    engine::GridLayoutGroup* grid = _layout.Get();
    engine::RectTransform* own = rectTransCmponent.Get();
    if (!grid || !own) return;
    const int n = grid->ConstraintCount();
    // No cells to share the rect among: nothing sensible to set.
    if (n <= 0) return;
    const float count = static_cast<float>(n);
    const engine::Rect rect = own->GetRect();
    const engine::RectOffset padding = grid->Padding();
    engine::Vector2 cell = grid->CellSize();
    switch (grid->GetConstraint()) {
        case engine::GridLayoutGroup::Constraint::FixedColumnCount:
            // Each column gets an equal share of the width after gaps and side padding. With width
            // 330, 3 columns, spacing 10 and padding 5 on each side, that is 330 / 3 - (20 + 10) /
            // 3 = 100.
            cell.x = rect.width / count - (grid->Spacing().x * (count - 1) + padding.Left + padding.Right) / count;
            if (DoRect) cell.y = cell.x;
            break;
        case engine::GridLayoutGroup::Constraint::FixedRowCount:
            cell.y = rect.height / count - (grid->Spacing().y * (count - 1) + padding.Top + padding.Bottom) / count;
            if (DoRect) cell.x = cell.y;
            break;
        // A flexible grid has no fixed count to divide by, so its cells are left alone.
        case engine::GridLayoutGroup::Constraint::Flexible: return;
    }
    // This runs every frame, so an unchanged size is not written again.
    if (cell != grid->CellSize()) grid->SetCellSize(cell);
}

void GridLayoutCellSizeUpdater::Describe(engine::reflect::TypeBuilder<GridLayoutCellSizeUpdater>& type) {
    type.Field("_layout", &GridLayoutCellSizeUpdater::_layout)
        .Field("rectTransCmponent", &GridLayoutCellSizeUpdater::rectTransCmponent)
        .Field("DoRect", &GridLayoutCellSizeUpdater::DoRect);
}

int VerticalGridUpdater::PaddingFor(float screenWidth, float dpi) {
    // Displays that report no density (or nonsense) get a typical phone's instead of a division by zero.
    if (!(dpi > 0) || !std::isfinite(dpi)) dpi = DefaultDpi;
    // The negative divisor turns the addition into a subtraction: the width less 4 of its 4.5
    // column widths leaves one ninth. For a width of 1080 at 320 dpi that is 120 / 6.4 = 18.75,
    // which the cast truncates to 18.
    const float padding = (screenWidth + (screenWidth / -addCellCount) * neededCellCount) / (dpi / 100 * 2);
    return static_cast<int>(padding);
}

void VerticalGridUpdater::Awake() {
    if (!layoutGroup) layoutGroup = engine::Handle<engine::LayoutGroup>(GetGameObject().GetComponent<engine::LayoutGroup>());
    // Computed once on waking; LateUpdate only reapplies this stored value.
    leftPadding = PaddingFor(static_cast<float>(engine::Screen::Width()), engine::Screen::Dpi());
}

void VerticalGridUpdater::LateUpdate() {
    engine::LayoutGroup* group = layoutGroup.Get();
    if (!group) return;
    engine::RectOffset padding = group->Padding();
    // Writes only after something else has changed the left padding; the other three sides keep
    // their values.
    if (padding.Left == leftPadding) return;
    padding.Left = leftPadding;
    group->SetPadding(padding);
}

void ScrolWindowController::Awake() {
    engine::RectTransform* list = scrollWindow.Get();
    if (!list) return;
    // This count is the baseline, so the list keeps its authored height until a child is added or
    // removed.
    childPrevCount = list->GetGameObject().ChildCount();
    if (auto* group = list->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()) layoutGroupSpasing = group->Spacing();
    startYPos = list->AnchoredPosition().y;
}

void ScrolWindowController::Update() {
    engine::RectTransform* list = scrollWindow.Get();
    if (!list) return;
    const int count = list->GetGameObject().ChildCount();
    if (count == childPrevCount) return;
    // An emptied list is 0 high, not minus one spacing.
    const float height = std::max(0.0f, childHeight * count + layoutGroupSpasing * (count - 1));
    // Three children 100 high with spacing 10 give a height of 320; the width is passed through
    // unchanged.
    list->SetSizeDelta({list->SizeDelta().x, height});
    childPrevCount = count;
}

void ScrolWindowController::Describe(engine::reflect::TypeBuilder<ScrolWindowController>& type) {
    type.Field("scrollWindow", &ScrolWindowController::scrollWindow).Field("childHeight", &ScrolWindowController::childHeight);
}

void ScrollRectRestrictor::OnBeginDrag(engine::PointerEventData& data) {
    // Raised before the base handler here and lowered after it in OnEndDrag, so Restrict stays
    // idle for the whole drag.
    _isDragging = true;
    ScrollRect::OnBeginDrag(data);
}

void ScrollRectRestrictor::OnEndDrag(engine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    _isDragging = false;
}

void ScrollRectRestrictor::LateUpdate() {
    // The base moves the content first, and the correction then works from the resulting position.
    ScrollRect::LateUpdate();
    Restrict(engine::Time::DeltaTime());
}

void ScrollRectRestrictor::Restrict(float deltaTime) {
    if (!useCustomMovementTypeLogic || _isDragging) return;
    if (_hintSequenceBehavour && _hintSequenceBehavour()) return;
    engine::RectTransform* content = Content();
    engine::RectTransform* viewport = Viewport();
    if (!content || !viewport) return;
    // The share of the remaining distance covered this frame: 0.02 s at power 10 gives 0.2. The
    // clamp stops a long frame from overshooting the target.
    const float t = std::clamp(deltaTime * _power, 0.0f, 1.0f);
    const engine::Vector2 at = content->AnchoredPosition();
    const engine::Vector2 view = viewport->AnchoredPosition();
    const float height = content->GetRect().height;
    engine::Vector2 target;
    if (at.y < view.y) {
        target = view;
    } else if (view.y < at.y - height + 84.5f) {
        // With view.y at 0 and a height of 500 the limit is 415.5, so content at 450 with t of 0.2
        // moves to 443.1.
        target = {view.x, view.y + height - 84.5f};
    } else {
        return;
    }
    // Leftover scroll velocity would otherwise keep pushing the content against the correction.
    StopMovement();
    // x eases towards the viewport's x as well, but only while y is out of range.
    content->SetAnchoredPosition({at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t});
}

void ScrollRectRestrictor::Describe(engine::reflect::TypeBuilder<ScrollRectRestrictor>& type) {
    type.Base<engine::ScrollRect>()
        .Field("useCustomMovementTypeLogic", &ScrollRectRestrictor::useCustomMovementTypeLogic)
        .Field("_power", &ScrollRectRestrictor::_power);
}

REGISTER_TEMPLATE_COMPONENT(GridCellsStretcher);
REGISTER_TEMPLATE_COMPONENT(GridLayoutCellSizeUpdater);
REGISTER_TEMPLATE_COMPONENT(VerticalGridUpdater);
REGISTER_TEMPLATE_COMPONENT(ScrolWindowController);
REGISTER_TEMPLATE_COMPONENT(ScrollRectRestrictor);
