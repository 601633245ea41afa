/*
 * Walks a canvas's object tree depth first, parents before children, and appends items for the
 * graphics that show. VisitState carries the alpha, clip and placement inherited from above; it is
 * passed by value, so a change made for one object reaches its descendants but not its siblings.
 * Collect runs pending layout first, while CollectCanvas uses the rects as they stand.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

namespace {

struct VisitState {
    float Alpha = 1;
    bool Clipped = false;
    Rect Clip;
    RectTransform::Placement Parent;
};

Mask* EnabledMask(const GameObject& go) {
    for (Mask* m : go.GetComponents<Mask>()) {
        if (m->Enabled()) return m;
    }
    return nullptr;
}

VisitState StateAbove(const GameObject& go) {
    VisitState state;
    state.Parent = RectTransform::ParentPlacement(go);
    // Starts from the parent because Visit folds in the object's own groups; starting at go would
    // count them twice.
    if (GameObject* parent = go.Parent()) state.Alpha = CanvasGroup::EffectiveAlpha(*parent);
    for (GameObject* a = go.Parent(); a; a = a->Parent()) {
        if (!EnabledMask(*a)) continue;
        RectTransform* rect = RectTransform::Of(*a);
        if (!rect) continue;
        Rect r = rect->WorldRect();
        state.Clip = state.Clipped ? state.Clip.Intersect(r) : r;
        state.Clipped = true;
    }
    return state;
}

void Visit(GameObject& go, VisitState state, bool isRoot, int sortingOrder, std::vector<UiDrawItem>& out) {
    if (!go.ActiveInHierarchy()) return;
    detail::UiNodeParts parts(go);
    // A nested canvas with its own sorting is left to its own walk, where isRoot lets it past this
    // check.
    if (!isRoot && parts.OwnCanvas && parts.OwnCanvas->Enabled() && parts.OwnCanvas->OverrideSorting()) return;
    parts.ForEachGroup([&](const CanvasGroup& group) {
        // With 0.5 from above, a group of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        state.Alpha = group.IgnoreParentGroups() ? group.Alpha() : state.Alpha * group.Alpha();
    });
    Mask* mask = parts.EnabledMask;
    // An object without a RectTransform draws nothing itself but hands its parent's world
    // placement on to its children, with an empty local rect.
    RectTransform* own = RectTransform::Of(go);
    RectTransform::Placement placement =
        own ? own->PlaceIn(state.Parent.World, state.Parent.LocalRect) : RectTransform::Placement{state.Parent.World, {}};
    for (int i = 0; i < parts.GraphicCount; ++i) {
        Graphic* graphic = parts.Graphics[i];
        if (!graphic->IsActiveAndEnabled() || !own) continue;
        if (mask && !mask->ShowMaskGraphic()) continue;
        UiDrawItem item;
        item.Source = graphic;
        item.Tint = graphic->GetColor();
        item.Tint.a *= state.Alpha;
        if (item.Tint.a <= 0) continue;
        placement.Corners(item.Corners);
        if (state.Clipped) {
            Rect bounds = placement.Bounds();
            if (!state.Clip.Overlaps(bounds)) continue;
            item.Clipped = true;
            item.ClipRect = state.Clip;
        }
        item.SortingOrder = sortingOrder;
        out.push_back(item);
    }
    // Applied after the object's own graphics, so a mask clips its descendants and not itself;
    // nested masks only narrow the clip.
    if (mask && own) {
        Rect r = placement.Bounds();
        state.Clip = state.Clipped ? state.Clip.Intersect(r) : r;
        state.Clipped = true;
    }
    state.Parent = placement;
    for (int i = 0; i < go.ChildCount(); ++i) Visit(*go.GetChild(i), state, false, sortingOrder, out);
}

}  // namespace

void UiDrawList::Collect(std::vector<UiDrawItem>& out) {
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::ActiveCanvases()) CollectCanvas(*canvas, out);
}

void UiDrawList::CollectCanvas(Canvas& canvas, std::vector<UiDrawItem>& out) {
    GameObject& go = canvas.GetGameObject();
    Visit(go, StateAbove(go), true, canvas.SortingOrder(), out);
}

}  // namespace engine
