/*
 * Moves a content rect inside a view and reports its normalized position when something changes.
 * Drags, the wheel and inertia work out an anchored position and hand it to
 * SetContentAnchoredPosition, while setting a normalized position shifts the content's local
 * position directly; both end in NotifyIfMoved. Limits come from CalculateOffset, which compares
 * the content's bounds with the view's, both in view space. LateUpdate springs back, coasts or
 * samples the drag speed, then looks for changes made elsewhere. A baseline snapshot must exist
 * before a move, or that move is taken for the starting state and not reported.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Turns a distance past the edge into the smaller distance shown, keeping its sign and approaching
// viewSize without reaching it. With a view of 100, an overshoot of 50 gives (1 - 1 / 1.275) *
// 100, about 21.6.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped approach of target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or crossed the target from either side. Landing exactly on it
    // with zero velocity prevents oscillation around the limit.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

// Falls back from the viewport to this object's own rect, and adds one if there is none, so even a
// const bounds query can change the object.
RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.Get()) return *v;
    GameObject& go = GetGameObject();
    if (RectTransform* own = go.GetComponent<RectTransform>()) return *own;
    return go.AddComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const { return ViewRect().GetRect(); }

// Transforms the four world corners into view space and takes the axis-aligned box around them, so
// rotated content is measured by its enclosing box. Without content the result is a default Rect.
Rect ScrollRect::ContentBounds() const {
    RectTransform* content = content_.Get();
    if (!content) return {};
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Matrix4x4 toView = ViewRect().WorldToLocalMatrix();
    // Starting from inverted extremes lets the first corner set both ends.
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    for (const Vector3& c : corners) {
        Vector3 p = toView.MultiplyPoint(c);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    Vector2 size = mx - mn;
    Vector2 center = (mn + mx) * 0.5f;
    // Content smaller than the view counts as the view's size, grown about its pivot.
    Vector2 viewSize = ViewBounds().Size();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = viewSize[axis] - size[axis];
        if (excess > 0) {
            // Keeps the edge at the pivot in place while the box grows. With a view of 0..100,
            // content at 40..100 and pivot 1, the excess is 40, the center moves from 70 to 50 and
            // the box becomes 0..100.
            center[axis] -= excess * (pivot[axis] - 0.5f);
            size[axis] = viewSize[axis];
        }
    }
    return Rect(center - size * 0.5f, size);
}

// Returns the correction that would close a gap between content and view after moving by delta,
// without moving anything. For a view of 0..100 and content that would end at -150..50, the x
// offset is 50. Disabled axes and unrestricted movement get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    Vector2 mn = content.Min(), mx = content.Max();
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        // ContentBounds is at least as large as the view, so a gap opens on one side at a time and
        // one branch per axis is enough.
        if (mn.x > view.XMin()) {
            offset.x = view.XMin() - mn.x;
        } else if (mx.x < view.XMax()) {
            offset.x = view.XMax() - mx.x;
        }
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < view.YMax()) {
            offset.y = view.YMax() - mx.y;
        } else if (mn.y > view.YMin()) {
            offset.y = view.YMin() - mn.y;
        }
    }
    return offset;
}

// Elastic content is held to the edge here just as clamped content is; the rubber-band give is
// added in OnDrag alone.
Vector2 ScrollRect::LimitContentPosition(Vector2 position) const {
    RectTransform* content = content_.Get();
    if (!content) return position;
    return position + CalculateOffset(position - content->AnchoredPosition());
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    // Must run before the position changes, so that NotifyIfMoved has an earlier state to compare
    // with.
    EnsureBaseline();
    Vector2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    // An unchanged position is not written, but the check below still runs because the bounds may
    // have changed.
    if (!(position == current)) content->SetAnchoredPosition(position);
    NotifyIfMoved();
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Rect content = ContentBounds(), view = ViewBounds();
    // With nothing hidden the division below would be by about zero, so the answer snaps to one
    // end, with 0.001 absorbing rounding.
    if (content.width <= view.width + 0.001f) return view.XMin() > content.XMin() + 0.001f ? 1.0f : 0.0f;
    // A view of 0..100 over content of -50..150 gives 50 / 100 = 0.5.
    return (view.XMin() - content.XMin()) / (content.width - view.width);
}

float ScrollRect::VerticalNormalizedPosition() const {
    Rect content = ContentBounds(), view = ViewBounds();
    if (content.height <= view.height + 0.001f) return view.YMin() > content.YMin() + 0.001f ? 1.0f : 0.0f;
    return (view.YMin() - content.YMin()) / (content.height - view.height);
}

// The axes are applied one after the other, so a change on both can raise OnValueChanged twice,
// the first time with y still at its old value.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// Works on disabled axes too and does not clamp value, so numbers outside 0..1 place the content
// beyond its edges.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    // Sizes set this frame count.
    Canvas::ForceUpdateCanvases();
    EnsureBaseline();
    Rect bounds = ContentBounds(), view = ViewBounds();
    // With a view of 0..100 and content 200 wide, hidden is 100 and a value of 0.5 puts the
    // content's left edge at -50. When nothing is hidden, any finite value asks for the view's own
    // minimum.
    float hidden = bounds.Size()[axis] - view.Size()[axis];
    float wantedMin = view.Min()[axis] - value * hidden;
    float move = wantedMin - bounds.Min()[axis];
    if (std::fabs(move) > 0.001f) {
        // The bounds are in the view's space; the content moves in its parent's.
        Vector3 local = content->LocalPosition();
        Vector3 shift{0, 0, 0};
        shift[axis] = move;
        Matrix4x4 viewToParent;
        if (RectTransform* parent = content->ParentRect()) {
            viewToParent = parent->WorldToLocalMatrix() * ViewRect().LocalToWorldMatrix();
        }
        Vector3 delta = viewToParent.MultiplyVector(shift);
        content->SetLocalPosition(local + delta);
        // Leftover speed would carry the content away from the position just set; the other axis
        // keeps its own.
        velocity_[axis] = 0;
    }
    NotifyIfMoved();
}

// Takes the screen point as a world position at z 0, which holds when the canvas's world units are
// screen units.
Vector2 ScrollRect::ViewLocal(Vector2 screenPoint) const {
    return ViewRect().InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0)).XY();
}

// Stops coasting as soon as a drag becomes possible, so a press that never turns into a drag still
// halts the content.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.Button != 0) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* content = content_.Get();
    if (data.Button != 0 || !IsActiveAndEnabled() || !content) return;
    // Start where the press was, so the threshold distance is not lost.
    pointerStartLocal_ = ViewLocal(data.PressPosition);
    // OnDrag measures from this fixed start and not from the previous event, so distance lost at
    // an edge does not build up and the content stays matched to the pointer.
    contentStartPosition_ = content->AnchoredPosition();
    // Otherwise the first speed sample would include movement from before the drag.
    lastFramePosition_ = contentStartPosition_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = content_.Get();
    if (!dragging_ || data.Button != 0 || !IsActiveAndEnabled() || !content) return;
    Vector2 pointerDelta = ViewLocal(data.Position) - pointerStartLocal_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // Brings the position back to the limit. Clamped content stays there; elastic content then
    // gets part of the overshoot back, so 50 past the edge of a view 100 wide shows as about 21.6.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// Leaves velocity_ alone, so the speed sampled during the drag becomes the inertia that LateUpdate
// plays out.
void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.Button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = content_.Get();
    if (!IsActiveAndEnabled() || !content) return;
    Vector2 delta = data.ScrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // A view that scrolls on one axis follows whichever wheel axis is stronger, so an ordinary
    // vertical wheel also moves a horizontal list. On a tie its own axis wins.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may pass the edge here, and LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) position = LimitContentPosition(position);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    EnsureBaseline();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    // Moves only when there is an overshoot to undo or speed to spend. A zero dt, as in a paused
    // frame, changes nothing.
    if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{})) && dt > 0) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia on an axis that is out of bounds. It starts
            // from the current velocity, so a fling into the edge carries on outward before
            // returning.
            if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second whatever the number of frames.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                // Exponential decay never reaches zero by itself, so speeds below one unit a
                // second count as stopped.
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) position = LimitContentPosition(position);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        Vector2 newVelocity = (content->AnchoredPosition() - lastFramePosition_) / dt;
        // Blends samples so one jerky frame does not decide the fling. At 60 frames a second each
        // sample weighs about a sixth; frames of 0.1 seconds or longer replace the old speed
        // entirely.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    // Recorded after this frame's movement, so the next drag sample covers exactly one frame.
    lastFramePosition_ = content->AnchoredPosition();
    // Catches moves and size changes made by other code. A move already reported above matches the
    // snapshot and is not reported again.
    NotifyIfMoved();
}

// Keeps the content from resuming an old drag or coasting on when it is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::EnsureBaseline() {
    RectTransform* content = content_.Get();
    // SetContent clears hasPrev_, so new content gets a fresh baseline and is not compared with
    // the old content's.
    if (hasPrev_ || !content) return;
    hasPrev_ = true;
    prevPosition_ = content->AnchoredPosition();
    prevContentBounds_ = ContentBounds();
    prevViewBounds_ = ViewBounds();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 position = content->AnchoredPosition();
    Rect contentBounds = ContentBounds(), viewBounds = ViewBounds();
    if (hasPrev_ && position == prevPosition_ && contentBounds == prevContentBounds_ && viewBounds == prevViewBounds_)
        return;
    bool first = !hasPrev_;
    // The snapshot is updated before the event is raised, so a listener that moves the content
    // compares against current values and does not report this change again.
    hasPrev_ = true;
    prevPosition_ = position;
    prevContentBounds_ = contentBounds;
    prevViewBounds_ = viewBounds;
    // The first look only records where the content starts.
    if (!first) OnValueChanged.Invoke(NormalizedPosition());
}

// Scalar settings go through their setters, so a DecelerationRate set by reflection is still
// limited to 0..1.
void ScrollRect::Describe(reflect::TypeBuilder<ScrollRect>& type) {
    type.Property(
            "Content", [](const ScrollRect& s) { return s.content_; },
            [](ScrollRect& s, Handle<RectTransform> h) { s.content_ = std::move(h); })
        .Property(
            "Viewport", [](const ScrollRect& s) { return s.viewport_; },
            [](ScrollRect& s, Handle<RectTransform> h) { s.viewport_ = std::move(h); })
        .Property("Horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .Property("Vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .Property("MovementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType)
        .Property("Elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity)
        .Property("Inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .Property("DecelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("ScrollSensitivity", &ScrollRect::ScrollSensitivity, &ScrollRect::SetScrollSensitivity);
}


void DescribeEnum(reflect::EnumBuilder<ScrollRect::MovementType>& e) { e.Value("Unrestricted", ScrollRect::MovementType::Unrestricted).Value("Elastic", ScrollRect::MovementType::Elastic).Value("Clamped", ScrollRect::MovementType::Clamped); }

}  // namespace engine
