#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Math.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

class ILayoutElement;
class LayoutRebuilder;
class LayoutUtility;
class LayoutGroup;

// The rectangle of a UI node, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent rect (min and max corners); the pivot is
// a fraction of this rect; the anchored position is the pivot's offset from the
// anchor reference point (the anchors' lerp by the pivot), and the size delta
// is how much larger this rect is than the distance between the anchors. So:
//     size = parentSize * (anchorMax - anchorMin) + sizeDelta
//     rect = (-pivot * size, size) in local space
//     localPosition.xy = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) - parentRect.pivotOffset
//                        + anchoredPosition
// A node without a parent rect (a canvas root) takes a zero-sized parent at the origin.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    // Anchored position with the local depth as z.
    Vector3 AnchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    // Lower-left corner relative to the lower-left anchor, upper-right to the upper-right one.
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 OffsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_); }
    Vector3 LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return localEuler_; }

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    // Moves the rect about the anchors (the anchored position stays).
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetAnchoredPosition3D(Vector3 value);
    void SetSizeDelta(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetLocalScale(Vector3 value);
    void SetLocalEulerAngles(Vector3 value);

    // The pivot's position in the parent's local space.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 value);

    // In local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels for a screen-space canvas).
    Rect WorldRect() const;

    // Changes the size delta so the rect has this size with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, inset from it, with this size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Matrix4x4 LocalMatrix() const;
    // The same given the parent's rect, for walks down the tree that already know it.
    Matrix4x4 LocalMatrixIn(Rect parentRect) const;
    Vector2 SizeIn(Rect parentRect) const;
    struct Placement {
        Matrix4x4 World;
        Rect LocalRect;
        // Corners as GetWorldCorners gives them, and their bounds.
        void Corners(Vector3 corners[4]) const;
        Rect Bounds() const;
        bool Contains(Vector2 worldPoint) const;
    };
    Placement PlaceIn(const Matrix4x4& parentWorld, Rect parentRect) const;
    // Where the object's parent space starts a walk down the tree.
    static Placement ParentPlacement(const GameObject& gameObject);
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
    // The pivot in world space.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // The product of the scales up the chain (rotation ignored).
    Vector3 LossyScale() const;

    // Null at a root or under a node without a rect.
    RectTransform* ParentRect() const;
    RectTransform* ChildRect(int index) const;
    // Moves the object under parent (null: a root). With worldPositionStays the
    // world position, z rotation and lossy scale are kept; anchors and size delta
    // stay as they are either way.
    bool SetParent(RectTransform* parent, bool worldPositionStays = true);
    bool SetParent(GameObject* parent, bool worldPositionStays = true);

    // The node's rect, or null when it has none.
    static RectTransform* Of(const GameObject& gameObject);

    static void Describe(reflect::TypeBuilder<RectTransform>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class LayoutRebuilder;
    friend class LayoutUtility;
    friend class LayoutGroup;
    void Changed();

    // What a layout pass found on this node, valid while layoutPass_ is the running pass's number.
    const std::vector<ILayoutElement*>* layoutElements_ = nullptr;
    uint64_t layoutPass_ = 0;
    bool layoutIgnored_ = false;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    float z_ = 0;
    Vector3 localScale_{1, 1, 1};
    Vector3 localEuler_{0, 0, 0};
};

}  // namespace engine
