/*
 * Common base of the layout groups: it collects the children to place, stores the group's own size
 * totals and offers the alignment and placement arithmetic. The horizontal input pass must run
 * first, because it rebuilds the child list. LateUpdate watches for children being added, removed
 * or toggled and requests a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::Describe(reflect::TypeBuilder<RectOffset>& type) {
    type.Field("Left", &RectOffset::Left)
        .Field("Right", &RectOffset::Right)
        .Field("Top", &RectOffset::Top)
        .Field("Bottom", &RectOffset::Bottom);
}

RectTransform& LayoutGroup::GetRectTransform() const {
    // The handle caches the lookup. If the object has no RectTransform, one is added, so this
    // const getter can change the object.
    if (RectTransform* cached = rect_.Get()) return *cached;
    GameObject& go = GetGameObject();
    RectTransform* rect = go.GetComponent<RectTransform>();
    if (!rect) rect = &go.AddComponent<RectTransform>();
    rect_ = Handle<RectTransform>(rect);
    return *rect;
}

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding_ == padding) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (childAlignment_ == alignment) return;
    childAlignment_ = alignment;
    SetDirty();
}

namespace {
bool IgnoresLayout(const GameObject& go) {
    for (int i = 0; i < go.ComponentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c);
        // One active, enabled ignorer is enough; a disabled one has no say.
        if (ignorer && c->IsActiveAndEnabled() && ignorer->IgnoreLayout()) return true;
    }
    return false;
}
}  // namespace

int LayoutGroup::CountLayoutChildren() const {
    const GameObject& go = GetGameObject();
    int active = 0;
    for (int i = 0; i < go.ChildCount(); ++i) active += go.GetChild(i)->ActiveSelf() ? 1 : 0;
    // Packs both counts into one number: 3 children with 2 active give 3 * 4096 + 2 = 12290. The
    // counts cannot be confused while fewer than 4096 children are active.
    return go.ChildCount() * 4096 + active;
}

void LayoutGroup::LateUpdate() {
    if (CountLayoutChildren() != lastChildSignature_) SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    const GameObject& go = GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        // During a rebuild, a rect that has layoutElements_ supplies its stored flag; otherwise
        // the child's components are scanned.
        bool ignored = rect->layoutElements_ && LayoutRebuilder::IsRebuilding() ? rect->layoutIgnored_ : IgnoresLayout(*child);
        if (ignored) continue;
        rectChildren_.push_back(rect);
    }
    // Recorded with the list it belongs to, so LateUpdate stays quiet until the counts change
    // again.
    lastChildSignature_ = CountLayoutChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    // The anchor value is read as a 3 by 3 grid, column from the remainder and row from the
    // quotient: 5 gives 1.0 horizontally and 0.5 vertically. 0 is the left or top edge.
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = GetRectTransform().Size()[axis];
    // For width 200, padding 10 on each side and content 100, the surplus is 80; centred, the
    // start is 10 + 40 = 50. When content overflows, the surplus is negative and a nonzero
    // alignment moves the start back past the padding.
    float surplus = available - required;
    return float(axis == 0 ? padding_.Left : padding_.Top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Vertical positions are measured from the top edge, so a larger pos is further down.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // Passes the child's current size back in, so just its position changes.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        child.Size()[axis]);
}

}  // namespace engine
