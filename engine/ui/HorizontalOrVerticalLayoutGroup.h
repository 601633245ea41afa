#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column. With child control the group sets the
// children's sizes from their layout sizes: the minimum when space is short,
// up to the preferred, then the extra shared by flexible size (force expand
// counts every child as flexible 1). Without it children keep their own size
// and are only positioned.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float value);
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    bool ChildControlWidth() const { return control_[0]; }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildForceExpandWidth(bool value);
    void SetChildForceExpandHeight(bool value);
    void SetChildControlWidth(bool value);
    void SetChildControlHeight(bool value);
    // Lays children out last sibling first.
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(reflect::TypeBuilder<HorizontalLayoutGroup>& type);
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(reflect::TypeBuilder<VerticalLayoutGroup>& type);
};

}  // namespace engine
