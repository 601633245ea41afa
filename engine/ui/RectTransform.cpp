/*
 * Works out where a UI rectangle sits from its anchors, pivot, offsets, scale and rotation. No
 * size or world matrix is stored: a query computes it from the current fields, climbing the parent
 * chain where needed. Code that walks down the tree starts from ParentPlacement and calls PlaceIn
 * instead, handing on the matrix and rect it already has. Setters for anchors, pivot or size end
 * in Changed, which asks for a layout rebuild; moves, scales and turns do not. SetParent can
 * rewrite the local values so that the object stays put in the world.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

struct ParentSpace {
    Vector2 Min;   // the parent rect's lower-left corner in the parent's local space
    Vector2 Size;
};

// Reading the parent's rect may climb further, because a parent with stretched anchors needs its
// own parent's size. An 800 x 600 parent with pivot 0.5, 0.5 gives Min -400, -300.
ParentSpace ParentSpaceOf(const RectTransform& rect) {
    if (const RectTransform* parent = rect.ParentRect()) {
        Rect r = parent->GetRect();
        return {r.Position(), r.Size()};
    }
    return {};
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& gameObject) { return gameObject.GetComponent<RectTransform>(); }

// Looks at the direct parent only. A node without a rect therefore cuts off sizes and anchors,
// while the matrix walks below step over it and go on to the rects above.
RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::ChildRect(int index) const {
    GameObject* child = GetGameObject().GetChild(index);
    return child ? child->GetComponent<RectTransform>() : nullptr;
}

// Writes made while a rebuild runs are not marked, so a rebuild that sets sizes through these
// setters does not queue another one.
void RectTransform::Changed() {
    if (!LayoutRebuilder::IsRebuilding()) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnEnable() { Changed(); }
void RectTransform::OnDisable() {
    // The parent's layout closes up around a child that went away.
    if (RectTransform* parent = ParentRect()) parent->Changed();
}

// An equal value returns early, so writing the same anchor again costs no rebuild. Anchored
// position and size delta keep their numbers, which means the rect itself moves or stretches.
void RectTransform::SetAnchorMin(Vector2 value) {
    if (anchorMin_ == value) return;
    anchorMin_ = value;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 value) {
    if (anchorMax_ == value) return;
    anchorMax_ = value;
    Changed();
}
void RectTransform::SetPivot(Vector2 value) {
    if (pivot_ == value) return;
    pivot_ = value;
    Changed();
}
// Moving a rect changes no size, so it leaves the layout alone.
void RectTransform::SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    anchoredPosition_ = value.XY();
    z_ = value.z;
}
void RectTransform::SetSizeDelta(Vector2 value) {
    if (sizeDelta_ == value) return;
    sizeDelta_ = value;
    Changed();
}
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Changed();
}
// The mirror case: the size grows by the offset and the pivot moves by its own share of it, which
// leaves OffsetMin unchanged.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Changed();
}
// Scale and rotation do not enter Size(), so neither setter asks for a rebuild.
void RectTransform::SetLocalScale(Vector3 value) { localScale_ = value; }
void RectTransform::SetLocalEulerAngles(Vector3 value) { localEuler_ = value; }

Vector2 RectTransform::Size() const {
    // Fixed anchors make the size independent of the parent's.
    if (anchorMin_ == anchorMax_) return sizeDelta_;
    // With a parent 800 wide, anchors 0.1 to 0.9 and size delta -40, the width is 640 - 40 = 600.
    ParentSpace parent = ParentSpaceOf(*this);
    return Vector2::Scale(parent.Size, anchorMax_ - anchorMin_) + sizeDelta_;
}

// The pivot is the local origin, so the lower-left corner is negative for a pivot inside the rect:
// pivot 0.25 and width 200 run from -50 to 150.
Rect RectTransform::GetRect() const {
    Vector2 size = Size();
    return Rect(-Vector2::Scale(pivot_, size), size);
}

Vector3 RectTransform::LocalPosition() const {
    ParentSpace parent = ParentSpaceOf(*this);
    // The reference point lies between the anchors at the pivot's fraction. For a parent running
    // from -400 to 400, anchors 0 and 1 and pivot 0.25 give -400 + 800 * 0.25 = -200.
    Vector2 anchorReference = parent.Min + Vector2::Scale(parent.Size, anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
    Vector2 p = anchorReference + anchoredPosition_;
    return {p.x, p.y, z_};
}

// The anchor reference does not depend on the anchored position, so adding the difference lands
// exactly on the target without touching the anchors.
void RectTransform::SetLocalPosition(Vector3 value) {
    Vector3 current = LocalPosition();
    anchoredPosition_ += value.XY() - current.XY();
    z_ = value.z;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 world = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = world.MultiplyPoint(corners[i]);
}

// A rotated rect gets a larger box than its own size: a 100 x 100 square turned by 45 degrees
// spans about 141 x 141.
Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    ParentSpace parent = ParentSpaceOf(*this);
    Vector2 delta = sizeDelta_;
    // Solves the size formula for the delta: a width of 600 in an 800 wide parent with anchors 0
    // and 1 needs -200. SetSizeDelta then skips the rebuild if nothing changed.
    delta[a] = size - parent.Size[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromMax = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromMax ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, delta = sizeDelta_, position = anchoredPosition_;
    aMin[axis] = anchor;
    aMax[axis] = anchor;
    delta[axis] = size;
    // Places the pivot so that the near edge sits at the inset. For Right, inset 10, size 100 and
    // pivot 0.5 the position is -10 - 50 = -60, and the right edge ends 10 inside the parent's.
    position[axis] = fromMax ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    // Compared before the fields are overwritten. A change of position alone does not count as a
    // resize.
    bool resized = !(aMin == anchorMin_ && aMax == anchorMax_ && delta == sizeDelta_);
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = delta;
    anchoredPosition_ = position;
    if (resized) Changed();
}

Matrix4x4 RectTransform::LocalMatrix() const { return Matrix4x4::TRS(LocalPosition(), localEuler_, localScale_); }

// The returned World and LocalRect are what the next PlaceIn call needs for this node's children,
// so a walk down never climbs back up.
RectTransform::Placement RectTransform::PlaceIn(const Matrix4x4& parentWorld, Rect parentRect) const {
    Vector2 size = SizeIn(parentRect);
    return {parentWorld * LocalMatrixIn(parentRect), Rect(-Vector2::Scale(pivot_, size), size)};
}

RectTransform::Placement RectTransform::ParentPlacement(const GameObject& gameObject) {
    GameObject* parent = gameObject.Parent();
    RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        // Objects without a rect pass their parent's world on but no parent rect.
        Matrix4x4 world;
        // The nearest rect above is enough, since its world matrix already includes the rects
        // further up.
        for (GameObject* go = parent; go; go = go->Parent()) {
            if (RectTransform* r = go->GetComponent<RectTransform>()) {
                world = r->LocalToWorldMatrix();
                break;
            }
        }
        return {world, {}};
    }
    return {rect->LocalToWorldMatrix(), rect->GetRect()};
}

void RectTransform::Placement::Corners(Vector3 corners[4]) const {
    const Rect& r = LocalRect;
    corners[0] = World.MultiplyPoint({r.XMin(), r.YMin(), 0});
    corners[1] = World.MultiplyPoint({r.XMin(), r.YMax(), 0});
    corners[2] = World.MultiplyPoint({r.XMax(), r.YMax(), 0});
    corners[3] = World.MultiplyPoint({r.XMax(), r.YMin(), 0});
}

Rect RectTransform::Placement::Bounds() const {
    Vector3 c[4];
    Corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Takes the point back into local space, so a rotated or scaled rect is tested by its real shape
// and not by its bounds.
bool RectTransform::Placement::Contains(Vector2 worldPoint) const {
    Vector3 local = World.Inverse().MultiplyPoint({worldPoint.x, worldPoint.y, 0});
    return LocalRect.Contains(local.XY());
}

// Matches Size() without its shortcut: equal anchors make the parent term zero and leave the size
// delta.
Vector2 RectTransform::SizeIn(Rect parentRect) const {
    return Vector2::Scale(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Matrix4x4 RectTransform::LocalMatrixIn(Rect parentRect) const {
    Vector2 anchorReference =
        parentRect.Position() + Vector2::Scale(parentRect.Size(), anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
    Vector2 p = anchorReference + anchoredPosition_;
    return Matrix4x4::TRS({p.x, p.y, z_}, localEuler_, localScale_);
}

Matrix4x4 RectTransform::LocalToWorldMatrix() const {
    Matrix4x4 m = LocalMatrix();
    for (GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        // The ancestor goes on the left, so a point passes through this node's matrix first and
        // the root's last.
        if (RectTransform* r = go->GetComponent<RectTransform>()) m = r->LocalMatrix() * m;
    }
    return m;
}

Vector3 RectTransform::Position() const { return LocalToWorldMatrix().Translation(); }

// Converts the world point into the space of the nearest ancestor with a rect, then lets
// SetLocalPosition turn it into an anchored position.
void RectTransform::SetPosition(Vector3 world) {
    Matrix4x4 parentWorld;
    for (GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        if (RectTransform* r = go->GetComponent<RectTransform>()) {
            parentWorld = r->LocalToWorldMatrix();
            break;
        }
    }
    SetLocalPosition(parentWorld.Inverse().MultiplyPoint(world));
}

Vector3 RectTransform::LossyScale() const {
    Vector3 s = localScale_;
    for (GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        if (RectTransform* r = go->GetComponent<RectTransform>()) s = Vector3::Scale(s, r->localScale_);
    }
    return s;
}

namespace {
float WorldZRotation(const GameObject* go) {
    float z = 0;
    for (; go; go = go->Parent()) {
        if (RectTransform* r = go->GetComponent<RectTransform>()) z += r->LocalEulerAngles().z;
    }
    return z;
}
// A zero parent scale has no inverse, so the value is kept as it is instead of becoming infinite.
float SafeDivide(float a, float b) { return b == 0 ? a : a / b; }
}  // namespace

bool RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    return SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

bool RectTransform::SetParent(GameObject* parent, bool worldPositionStays) {
    // World values and the old parent must be read before the move, because they are found by
    // walking the parent chain that the move replaces.
    Vector3 worldPosition = Position();
    Vector3 lossy = LossyScale();
    float worldZ = WorldZRotation(&GetGameObject());
    RectTransform* oldParent = ParentRect();
    // On refusal nothing here has been written and no layout has been marked.
    if (!GetGameObject().SetParent(parent)) return false;
    if (oldParent) oldParent->Changed();
    if (worldPositionStays) {
        Vector3 parentLossy = Vector3::One();
        float parentZ = 0;
        if (parent) {
            if (RectTransform* p = parent->GetComponent<RectTransform>()) parentLossy = p->LossyScale();
            parentZ = WorldZRotation(parent);
        }
        // World scale 2 under a parent with lossy scale 4 becomes local scale 0.5.
        localScale_ = {SafeDivide(lossy.x, parentLossy.x), SafeDivide(lossy.y, parentLossy.y),
                       SafeDivide(lossy.z, parentLossy.z)};
        // Only z is converted; the x and y angles keep their local values.
        localEuler_.z = worldZ - parentZ;
        SetPosition(worldPosition);
    }
    Changed();
    return true;
}

// Depth has no property of its own: AnchoredPosition is registered in its two-dimensional form, so
// z_ is not covered.
void RectTransform::Describe(reflect::TypeBuilder<RectTransform>& type) {
    type.Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("LocalScale", &RectTransform::LocalScale, &RectTransform::SetLocalScale)
        .Property("LocalEulerAngles", &RectTransform::LocalEulerAngles, &RectTransform::SetLocalEulerAngles);
}

}  // namespace engine
