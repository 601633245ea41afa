/*
 * Keeps the entry nearest the view's centre selected and glides the content until that entry is
 * centred. LateUpdate follows the nearest entry during a drag or fast coasting, then picks a
 * target_ and steps towards it, taking over from the scroll view's inertia. The flags dragging_,
 * snapping_ and settled_ hold the current phase, and settled_ keeps a resting view from snapping
 * again. Setting an index from code uses the same measuring and moving helpers, after a canvas
 * update so that positions are current.
 */
#include "engine/ui/ScrollSnapPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* ScrollSnapPicker::Scroll() const { return GetGameObject().GetComponent<ScrollRect>(); }

int ScrollSnapPicker::Axis() const {
    ScrollRect* scroll = Scroll();
    return scroll && scroll->Horizontal() && !scroll->Vertical() ? 0 : 1;
}

// Uses the same filter as Entry, active children with a RectTransform, so indices from 0 to the
// count minus one resolve to an entry. The two must change together.
int ScrollSnapPicker::EntryCount() const {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return 0;
    int count = 0;
    const GameObject& go = content->GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (child->ActiveSelf() && child->GetComponent<RectTransform>()) ++count;
    }
    return count;
}

RectTransform* ScrollSnapPicker::Entry(int index) const {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content || index < 0) return nullptr;
    const GameObject& go = content->GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i) {
        GameObject* child = go.GetChild(i);
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!child->ActiveSelf() || !rect) continue;
        // Counts down over eligible children only, so an entry index can differ from the child
        // index: with the second child inactive, index 2 yields the fourth child.
        if (index-- == 0) return rect;
    }
    return nullptr;
}

// A missing entry gives 0, which callers read as already centred. With no viewport set, the object
// itself must have a RectTransform.
float ScrollSnapPicker::OffsetToCenter(int index) const {
    ScrollRect* scroll = Scroll();
    RectTransform* entry = Entry(index);
    if (!scroll || !entry) return 0;
    RectTransform& view = scroll->Viewport() ? *scroll->Viewport() : *GetGameObject().GetComponent<RectTransform>();
    Vector3 entryCenter = view.InverseTransformPoint(entry->TransformPoint(Vector3(entry->GetRect().Center())));
    int axis = Axis();
    // A view centre of 50 and an entry centre of 80 give -30, the amount to add to the content's
    // position.
    return view.GetRect().Center()[axis] - entryCenter[axis];
}

int ScrollSnapPicker::CenteredIndex() const {
    int best = -1;
    float bestDistance = 0;
    int count = EntryCount();
    for (int i = 0; i < count; ++i) {
        float d = std::fabs(OffsetToCenter(i));
        // The strict comparison gives ties to the lower index.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void ScrollSnapPicker::MoveContent(float delta) {
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    Vector2 position = content->AnchoredPosition();
    position[Axis()] += delta;
    // Limiting first stops the content at its edge even in elastic mode, so the scroll view has no
    // overshoot to spring back from while the picker holds an entry.
    scroll->SetContentAnchoredPosition(scroll->LimitContentPosition(position));
}

void ScrollSnapPicker::Select(int index, bool notify) {
    if (index == selected_) return;
    // Stored before the event is raised, so listeners that read SelectedIndex see the new value.
    // Selecting the same index again raises nothing.
    selected_ = index;
    if (notify) OnSelectionChanged.Invoke(index);
}

void ScrollSnapPicker::SetSelectedIndex(int index, bool animate) {
    int count = EntryCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    Canvas::ForceUpdateCanvases();
    // Remaining inertia would pull the content off the entry, and above the threshold it would
    // make LateUpdate pick a new selection.
    if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
    if (animate) {
        // Only sets the goal; LateUpdate does the gliding. The selection is still reported at
        // once, before the content arrives.
        target_ = index;
        snapping_ = true;
    } else {
        MoveContent(OffsetToCenter(index));
        snapping_ = false;
        // Marks the view as at rest. If the limits keep this entry off centre, LateUpdate would
        // otherwise snap to whichever entry is nearest and change the selection.
        settled_ = true;
        target_ = -1;
    }
    Select(index, true);
}

// Silences only the picker's own event; the scroll view can still raise OnValueChanged for the
// move.
void ScrollSnapPicker::SetSelectedIndexWithoutNotify(int index) {
    int count = EntryCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    Canvas::ForceUpdateCanvases();
    if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
    MoveContent(OffsetToCenter(index));
    snapping_ = false;
    settled_ = true;
    target_ = -1;
    Select(index, false);
}

void ScrollSnapPicker::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    settled_ = false;
    snapping_ = false;
    target_ = -1;
}

// settled_ stays false from the start of the drag, so LateUpdate begins a snap once the view is
// slow enough.
void ScrollSnapPicker::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollSnapPicker::LateUpdate() {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->Content() || EntryCount() == 0) return;
    if (dragging_) {
        Select(CenteredIndex(), true);
        return;
    }
    if (!snapping_) {
        // Reached even when settled, so giving the scroll view a new velocity wakes the picker
        // again.
        if (std::fabs(scroll->Velocity()[Axis()]) >= snapVelocityThreshold_) {
            settled_ = false;
            Select(CenteredIndex(), true);
            return;
        }
        if (settled_) return;
        snapping_ = true;
        target_ = CenteredIndex();
    }
    // The glide must be the only thing moving the content, so inertia is cleared on each snapping
    // frame.
    scroll->StopMovement();
    // Entries can disappear during a glide. The count was checked above, so the range is not
    // empty.
    target_ = std::clamp(target_, 0, EntryCount() - 1);
    float offset = OffsetToCenter(target_);
    // Covers a share of what remains: an offset of 100 at speed 10 and a 0.02 second frame moves
    // 20, then 16. The cap at 1 prevents overshooting on long frames, and the last half unit is
    // taken whole.
    float step = std::fabs(offset) < 0.5f ? offset : offset * std::min(1.0f, Time::UnscaledDeltaTime() * snapSpeed_);
    Vector2 before = scroll->Content()->AnchoredPosition();
    MoveContent(step);
    bool moved = !(scroll->Content()->AnchoredPosition() == before);
    // Arrived, or held by the scroll view's limits.
    if (std::fabs(OffsetToCenter(target_)) < 0.5f || !moved) {
        snapping_ = false;
        settled_ = true;
    }
    Select(target_, true);
}

void ScrollSnapPicker::Describe(reflect::TypeBuilder<ScrollSnapPicker>& type) {
    type.Property("SnapSpeed", &ScrollSnapPicker::SnapSpeed, &ScrollSnapPicker::SetSnapSpeed)
        .Property("SnapVelocityThreshold", &ScrollSnapPicker::SnapVelocityThreshold,
                  &ScrollSnapPicker::SetSnapVelocityThreshold);
}


}  // namespace engine
