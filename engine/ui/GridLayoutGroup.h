/*
 * Declares a layout group that arranges its children in a grid of equal cells. Input methods
 * report the wanted size per axis, and the two layout methods share one placement routine that
 * differs only by axis index.
 */
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled along the start axis from the start corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    // The order matters: placement takes right from the value modulo 2 and lower from the value
    // divided by 2.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 value);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner value);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis value);
    // Named with Get because the nested enum already uses the name Constraint.
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint value);
    // At least 1.
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    static void Describe(reflect::TypeBuilder<GridLayoutGroup>& type);

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    // Used by the two fixed constraints; Flexible ignores it.
    int constraintCount_ = 2;
};

void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Corner>& e);
void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Axis>& e);
void DescribeEnum(reflect::EnumBuilder<GridLayoutGroup::Constraint>& e);

}  // namespace engine
