#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    constexpr int Horizontal() const { return Left + Right; }
    constexpr int Vertical() const { return Top + Bottom; }
    constexpr bool operator==(const RectOffset&) const = default;

    static void Describe(reflect::TypeBuilder<RectOffset>& type);
};

// Places the active children of its object (those without IgnoreLayout) and
// reports the size they need. Children are laid out from the top-left corner
// of the rect inside the padding.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform& GetRectTransform() const;
    // The children the group places, in sibling order (as of the last layout pass).
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // Notices children added, removed, activated or deactivated since the last pass.
    void LateUpdate() override;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Start of a block of the given size (padding excluded) on an axis, after alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 of the spare space on the axis.
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left, at pos from that edge (inside the rect), with this size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // Only the position: the child keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    std::vector<RectTransform*> rectChildren_;

private:
    int CountLayoutChildren() const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    int lastChildSignature_ = -1;
    mutable Handle<RectTransform> rect_;
};

}  // namespace engine
