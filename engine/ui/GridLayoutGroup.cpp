/*
 * Lays children out in equal cells, first reporting the size the grid wants and then placing each
 * child. Both halves turn the constraint into column and row counts, and the setters call SetDirty
 * so that changes reach the layout. The horizontal input pass must come before the vertical one,
 * since only it runs the base class step. A flexible grid also needs its final width before its
 * height can be worked out, because the width decides how many columns fit.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::SetCellSize(Vector2 value) {
    // An unchanged value returns early, so assigning the same size repeatedly does not dirty the
    // layout.
    if (cellSize_ == value) return;
    cellSize_ = value;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 value) {
    if (spacing_ == value) return;
    spacing_ = value;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner value) {
    startCorner_ = value;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis value) {
    startAxis_ = value;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint value) {
    constraint_ = value;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int value) {
    if (value < 1) Debug::LogWarning("GridLayoutGroup '" + Name() + "': constraint count " + std::to_string(value) + " is below 1; using 1");
    // Kept at 1 or more because the count is used as a divisor when rows or columns are derived.
    constraintCount_ = std::max(1, value);
    SetDirty();
}

namespace {
// Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = int(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        minColumns = 1;
        // A flexible grid prefers a roughly square shape: 10 children have a root of about 3.16,
        // so 4 columns. Its minimum stays at one column.
        preferredColumns = int(std::ceil(std::sqrt(double(count))));
    }
    float padding = float(Padding().Horizontal());
    // Each column brings one spacing and the last is taken off again: 3 columns of 100 with
    // spacing 10 and no padding need 110 * 3 - 10 = 320. The flexible size is passed as -1.
    SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * float(minColumns) - spacing_.x,
                          padding + (cellSize_.x + spacing_.x) * float(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = int(rectChildren_.size());
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Reads the rect's current width, so the horizontal layout has to be applied first. With
        // width 320, no padding, cells of 100 and spacing 10, 330.001 / 110 gives 3 columns; the
        // 0.001 stops a rounding error from losing the third.
        float width = GetRectTransform().Size().x;
        int cellCountX = std::max(
            1, int(std::floor((width - float(Padding().Horizontal()) + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
        minRows = CeilDiv(count, cellCountX);
    }
    // Minimum and preferred height are the same, as the row count is already settled.
    float minSpace = float(Padding().Vertical()) + (cellSize_.y + spacing_.y) * float(minRows) - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = int(rectChildren_.size());
    if (count == 0) return;
    // Both dimensions are read even though one axis is placed per call, because a child's column
    // and row depend on both counts.
    Vector2 size = GetRectTransform().Size();

    int cellCountX, cellCountY;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        cellCountY = count > cellCountX ? CeilDiv(count, cellCountX) : 1;
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        cellCountX = count > cellCountY ? CeilDiv(count, cellCountY) : 1;
    } else {
        auto fit = [](float space, float cell, float spacing) {
            if (cell + spacing <= 0) return INT_MAX;
            return std::max(1, int(std::floor((space + spacing + 0.001f) / (cell + spacing))));
        };
        cellCountX = fit(size.x - float(Padding().Horizontal()), cellSize_.x, spacing_.x);
        cellCountY = fit(size.y - float(Padding().Vertical()), cellSize_.y, spacing_.y);
    }

    // Splits the corner into two flags by its enum value: the remainder is 1 for the right-hand
    // corners, the quotient 1 for the lower ones. LowerLeft is 2, giving 0 and 1.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so alignment moves the filled block and not the empty
        // room. Five children with space for 8 columns and 4 rows, filled horizontally, use 5
        // columns and 1 row.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    Vector2 required{float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x,
                     float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y};
    float start = GetStartOffset(axis, required[axis]);

    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per line, child 5 lands in column 2 of row 1; the vertical start axis
            // swaps the two roles.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, so with 3 of them column 0 becomes column 2. Using the
        // full capacity here would push children out of the aligned block.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        int cell = axis == 0 ? posX : posY;
        // The child also takes the cell's size on this axis, whatever size it had before.
        SetChildAlongAxis(*rectChildren_[std::size_t(i)], axis, start + (cellSize_[axis] + spacing_[axis]) * float(cell),
                          cellSize_[axis]);
    }
}

void GridLayoutGroup::Describe(reflect::TypeBuilder<GridLayoutGroup>& type) {
    // Properties are bound to the public setters, so values written through them get the same
    // clamping and dirty marking as calls from code.
    type.Property("Padding", &GridLayoutGroup::Padding, &GridLayoutGroup::SetPadding)
        .Property("ChildAlignment", &GridLayoutGroup::ChildAlignment, &GridLayoutGroup::SetChildAlignment)
        .Property("CellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize)
        .Property("Spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing)
        .Property("StartCorner", &GridLayoutGroup::StartCorner, &GridLayoutGroup::SetStartCorner)
        .Property("StartAxis", &GridLayoutGroup::StartAxis, &GridLayoutGroup::SetStartAxis)
        .Property("Constraint", &GridLayoutGroup::GetConstraint, &GridLayoutGroup::SetConstraint)
        .Property("ConstraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
}


// The strings match the enumerator names; a new enumerator needs its own Value entry here.
void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Corner>& e) { e.Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft).Value("UpperRight", GridLayoutGroup::Corner::UpperRight).Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft).Value("LowerRight", GridLayoutGroup::Corner::LowerRight); }
void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Axis>& e) { e.Value("Horizontal", GridLayoutGroup::Axis::Horizontal).Value("Vertical", GridLayoutGroup::Axis::Vertical); }
void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Constraint>& e) { e.Value("Flexible", GridLayoutGroup::Constraint::Flexible).Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount).Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount); }

}  // namespace engine
