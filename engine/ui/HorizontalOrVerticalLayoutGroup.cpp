/*
 * Arranges children in one row or one column, with a single algorithm serving both directions.
 * CalcAlongAxis adds up what the children need on an axis and stores the totals;
 * SetChildrenAlongAxis later reads those totals back to share out the real size, so the input pass
 * for an axis must precede its layout pass. Both get each child's figures from ChildSizes, which
 * keeps measuring and placing in agreement. The horizontal and vertical classes differ only in the
 * isVertical flag they pass.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    if (spacing_ == value) return;
    spacing_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    // In these arrays index 0 is width and 1 is height, matching the axis argument used
    // throughout.
    forceExpand_[0] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    forceExpand_[1] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    control_[0] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    control_[1] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
    reverse_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so the group reserves exactly that and never squeezes its slot.
    if (!control_[axis]) {
        min = child.Size()[axis];
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // Gives every child a weight of at least 1. For an uncontrolled child only the slot grows; the
    // child keeps its size and is aligned inside.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: height in a row, width in a column.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the stack the largest child decides; along it, the sizes add up.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, one more than there are gaps. Two children of 50 with
    // spacing 10 and padding 20 give 20 + 60 + 60 - 10 = 130. An empty group skips this, or its
    // total would fall below the padding.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = GetRectTransform().Size()[axis];
    bool alongOtherAxis = isVertical != (axis == 1);
    float padding = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float alignment = GetAlignmentOnAxis(axis);
    if (alongOtherAxis) {
        float innerSize = size - padding;
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A flexible child fills the inner size; others stop at their preferred size. With
            // size 200 and padding 20, a child of minimum 50 and preferred 100 gets 100, or 180
            // when flexible. A minimum above the inner size wins, so the child overflows the
            // padding.
            float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The slot can be wider than an uncontrolled child when expansion is forced, and
                // the spare room is split by the alignment.
                float offsetInCell = (required - child->Size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? Padding().Left : Padding().Top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is shifted by the alignment. The
        // padding is taken off because the stored total includes it, while GetStartOffset is given
        // the bare content size, as in the branch above.
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        } else {
            // Surplus per unit of flexible weight: 60 spare over a total weight of 3 gives 20, so
            // a child of weight 2 grows by 40.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise this says how far children can grow from
    // minimum to preferred: with totals 100 and 200 and a size of 150 it is 0.5, and below the
    // minimum it stays 0.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    // pos is captured by reference, so each call starts where the previous slot ended. Visiting
    // order alone therefore decides the arrangement, which is how the reversed case works.
    auto place = [&](RectTransform* child) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->Size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing_;
    };
    if (reverse_) {
        std::for_each(rectChildren_.rbegin(), rectChildren_.rend(), place);
    } else {
        std::for_each(rectChildren_.begin(), rectChildren_.end(), place);
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs in this pass only; the vertical pass reuses rectChildren_ as it stands,
    // so the horizontal pass must come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

namespace {
// One template lists the shared properties for both groups, so they expose the same names and
// cannot drift apart.
template <typename T>
void DescribeGroup(reflect::TypeBuilder<T>& type) {
    type.Property("Padding", &T::Padding, &T::SetPadding)
        .Property("Spacing", &T::Spacing, &T::SetSpacing)
        .Property("ChildAlignment", &T::ChildAlignment, &T::SetChildAlignment)
        .Property("ChildControlWidth", &T::ChildControlWidth, &T::SetChildControlWidth)
        .Property("ChildControlHeight", &T::ChildControlHeight, &T::SetChildControlHeight)
        .Property("ChildForceExpandWidth", &T::ChildForceExpandWidth, &T::SetChildForceExpandWidth)
        .Property("ChildForceExpandHeight", &T::ChildForceExpandHeight, &T::SetChildForceExpandHeight)
        .Property("ReverseArrangement", &T::ReverseArrangement, &T::SetReverseArrangement);
}
}  // namespace

void HorizontalLayoutGroup::Describe(reflect::TypeBuilder<HorizontalLayoutGroup>& type) { DescribeGroup(type); }
void VerticalLayoutGroup::Describe(reflect::TypeBuilder<VerticalLayoutGroup>& type) { DescribeGroup(type); }


}  // namespace engine
