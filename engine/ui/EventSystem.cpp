/*
 * Turns pointer, key and text input into calls on the handler interfaces of UI components. Process
 * resets the one-frame input and polls the sources, which can then call PointerDown, PointerMove
 * and the other entry points. These update the shared Input state, find a target by raycast or
 * selection, and keep press and drag state for each pointer until PointerUp clears it. Handlers
 * may destroy objects, so targets are stored as handles and fetched again between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

namespace {

EventSystem*& CurrentSystem() {
    static EventSystem* current = nullptr;
    return current;
}

// Testing in the rect's local space takes its rotation and scale into account.
bool ContainsScreenPoint(const RectTransform& rect, Vector2 point) {
    Vector3 local = rect.InverseTransformPoint(Vector3(point.x, point.y, 0));
    return rect.GetRect().Contains(local.XY());
}

bool HasEnabledMask(const GameObject& go) {
    for (Mask* m : go.GetComponents<Mask>()) {
        if (m->Enabled()) return true;
    }
    return false;
}

// Appends hits in draw order (the caller reverses).
void CollectHits(GameObject& go, Vector2 point, bool blocksRaycasts, bool isRoot, int sortingOrder,
                 const RectTransform::Placement& parent, std::vector<RaycastResult>& out) {
    if (!go.ActiveInHierarchy()) return;
    detail::UiNodeParts parts(go);
    // Such a canvas is listed by ActiveCanvases and gets its own pass, so entering it here would
    // report its hits twice. isRoot lets that pass start on the canvas itself.
    if (!isRoot && parts.OwnCanvas && parts.OwnCanvas->Enabled() && parts.OwnCanvas->OverrideSorting()) return;
    parts.ForEachGroup([&](const CanvasGroup& group) {
        // A group that ignores its parents replaces the inherited value, and others can only
        // narrow it. With false inherited, an ignoring group that blocks raycasts makes its
        // subtree hittable again.
        blocksRaycasts = group.IgnoreParentGroups() ? group.BlocksRaycasts() : blocksRaycasts && group.BlocksRaycasts();
    });
    RectTransform* own = RectTransform::Of(go);
    // An object without a RectTransform passes its parent's world placement on to its children,
    // with an empty local rect.
    RectTransform::Placement placement =
        own ? own->PlaceIn(parent.World, parent.LocalRect) : RectTransform::Placement{parent.World, {}};
    // Outside a mask nothing below it can be hit, the mask's own graphic included.
    if (own && parts.EnabledMask && !placement.Contains(point)) return;
    if (blocksRaycasts && own) {
        for (int i = 0; i < parts.GraphicCount; ++i) {
            Graphic* graphic = parts.Graphics[i];
            if (!graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) continue;
            if (!placement.Contains(point)) continue;
            if (!graphic->IsRaycastLocationValid(point)) continue;
            RaycastResult hit;
            hit.Object = Handle<GameObject>(&go);
            hit.Source = Handle<Graphic>(graphic);
            hit.ScreenPosition = point;
            hit.SortingOrder = sortingOrder;
            out.push_back(hit);
            // One hit per object is enough, so the first graphic that qualifies stands for it.
            break;
        }
    }
    // Children are drawn over their parent, so they are appended after it. They are visited even
    // when raycasts are not blocked here, since a group further down may ignore its parents.
    for (int i = 0; i < go.ChildCount(); ++i)
        CollectHits(*go.GetChild(i), point, blocksRaycasts, false, sortingOrder, placement, out);
}

// CollectHits starts at the canvas object, so for a nested canvas the masks on its ancestors have
// to be tested separately. Disabled masks and masks without a rect let the point through.
bool MasksAbovePass(const GameObject& go, Vector2 point) {
    for (GameObject* a = go.Parent(); a; a = a->Parent()) {
        if (!HasEnabledMask(*a)) continue;
        RectTransform* rect = RectTransform::Of(*a);
        if (rect && !ContainsScreenPoint(*rect, point)) return false;
    }
    return true;
}

}  // namespace

EventSystem::EventSystem() : previous_(CurrentSystem()), self_(std::make_shared<EventSystem*>(this)) {
    CurrentSystem() = this;
}

EventSystem::~EventSystem() {
    *self_ = nullptr;
    if (CurrentSystem() == this) CurrentSystem() = previous_;
}

EventSystem* EventSystem::Current() { return CurrentSystem(); }

void EventSystem::Install(FrameLoop& loop) {
    // The hook holds only a weak reference to the small shared box that contains this system's
    // address. Once the system is gone the lock fails, so the hook may outlive it.
    loop.SetInputHook([weak = std::weak_ptr<EventSystem*>(self_)] {
        if (auto self = weak.lock(); self && *self) (*self)->Process();
    });
}

void EventSystem::AddSource(std::unique_ptr<IInputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

void EventSystem::Process() {
    // Must come before polling, or it would clear the one-frame state that the sources are about
    // to set.
    Input::BeginFrame();
    for (auto& source : sources_) source->Poll(*this);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 position) const {
    // Layout must be current, or a rect moved this frame would be hit where it was.
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject& root = (*it)->GetGameObject();
        if (!MasksAbovePass(root, position)) continue;
        // Groups above a nested canvas still apply to it. The canvas object's own groups are left
        // to CollectHits.
        bool blocks = root.Parent() ? CanvasGroup::AllowsRaycasts(*root.Parent()) : true;
        std::vector<RaycastResult> hits;
        CollectHits(root, position, blocks, true, (*it)->SortingOrder(), RectTransform::ParentPlacement(root), hits);
        // Canvases run from the top down, while hits within one are in draw order and need
        // reversing. If A then B are drawn at order 0 and C at order 5, the result is C, B, A.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

RaycastResult EventSystem::Raycast(Vector2 position) const {
    auto all = RaycastAll(position);
    return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, pointer] : pointers_) {
        if (pointer.Data.PointerCurrentRaycast.IsValid()) return true;
    }
    return Raycast(Input::MousePosition()).IsValid();
}

void EventSystem::SetSelectedGameObject(GameObject* gameObject) {
    GameObject* old = selected_.Get();
    if (old == gameObject) return;
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // one.
    selected_ = Handle<GameObject>(gameObject);
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have destroyed the object or selected another one, in which case OnSelect
    // must not be sent.
    if (gameObject && selected_.Get() == gameObject) {
        ExecuteEvents::Execute<ISelectHandler>(gameObject, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    // Creates the entry on first use. References into a std::map survive later insertions, so
    // callers can keep theirs while handlers run.
    Pointer& p = pointers_[id];
    p.Data.PointerId = id;
    return p;
}

void EventSystem::PointerDown(Vector2 position, int pointerId, int button) {
    Input::SetMousePosition(position);
    Input::SetMouseButton(button, true);
    Pointer& pointer = PointerFor(pointerId);
    PointerEventData& data = pointer.Data;
    data.Button = button;
    data.Position = position;
    data.PressPosition = position;
    data.Delta = {};
    data.Dragging = false;
    data.EligibleForClick = true;
    data.UseDragThreshold = true;
    data.PointerCurrentRaycast = Raycast(position);
    data.PointerPressRaycast = data.PointerCurrentRaycast;
    pointer.Pressed = true;
    GameObject* hit = data.PointerCurrentRaycast.Object.Get();

    // Pressing anything but the selected object (or its children) ends its selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // A hit without a select handler gives null here, so pressing empty space or a plain graphic
    // also clears the selection.
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no pointer-down handler the click handler is remembered instead, so that PointerUp can
    // still match the press to a click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.PointerPress = Handle<GameObject>(pressed);
    data.RawPointerPress = Handle<GameObject>(hit);
    data.ClickCount = 1;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    data.PointerDrag = Handle<GameObject>(drag);
    if (drag) {
        // Runs before any movement is judged, so the handler can still clear UseDragThreshold,
        // which ProcessDrag reads.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::ProcessDrag(Pointer& pointer) {
    PointerEventData& data = pointer.Data;
    GameObject* drag = data.PointerDrag.Get();
    if (!pointer.Pressed || !drag) return;
    if (!data.Dragging) {
        Vector2 moved = data.Position - data.PressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (data.UseDragThreshold && moved.SqrMagnitude() < DragThreshold * DragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.Dragging = true;
        // A drag taken by something else (a scroll view under a button) cancels the press.
        GameObject* press = data.PointerPress.Get();
        if (press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.EligibleForClick = false;
            // With the press forgotten, PointerUp sends it neither a second pointer-up nor a
            // click.
            data.PointerPress.Reset();
            data.RawPointerPress.Reset();
        }
    }
    // Fetched again because the handlers called above may have destroyed the drag target.
    if (GameObject* d = data.PointerDrag.Get()) {
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::PointerMove(Vector2 position, int pointerId) {
    Input::SetMousePosition(position);
    Pointer& pointer = PointerFor(pointerId);
    PointerEventData& data = pointer.Data;
    // Needs the previous position, so it is computed before Position is overwritten.
    data.Delta = position - data.Position;
    data.Position = position;
    // A move without a press only records the position, which saves a layout update and a raycast.
    if (!pointer.Pressed) return;
    data.PointerCurrentRaycast = Raycast(position);
    ProcessDrag(pointer);
}

void EventSystem::PointerUp(Vector2 position, int pointerId, int button) {
    Pointer& pointer = PointerFor(pointerId);
    // A release without a matching press sends no events, but the button state is still cleared.
    if (!pointer.Pressed) {
        Input::SetMouseButton(button, false);
        return;
    }
    // Plays the last stretch as a move, so a drag gets its final step and the threshold can still
    // be crossed before the click is decided.
    if (!(position == pointer.Data.Position)) PointerMove(position, pointerId);
    Input::SetMousePosition(position);
    Input::SetMouseButton(button, false);
    PointerEventData& data = pointer.Data;
    data.Position = position;
    data.PointerCurrentRaycast = Raycast(position);
    GameObject* over = data.PointerCurrentRaycast.Object.Get();

    GameObject* press = data.PointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to resolve to the object that took the press. The search climbs
    // from the hit object, so releasing over a child of a button still counts.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again because OnPointerUp may have destroyed the pressed object.
    press = data.PointerPress.Get();
    if (press && press == clickHandler && data.EligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // A drag target is remembered at every press that finds one, so Dragging tells whether the
    // drag really began.
    if (GameObject* drag = data.PointerDrag.Get(); drag && data.Dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.EligibleForClick = false;
    data.PointerPress.Reset();
    data.RawPointerPress.Reset();
    data.PointerDrag.Reset();
    data.Dragging = false;
    pointer.Pressed = false;
}

void EventSystem::Tap(Vector2 position, int pointerId) {
    PointerDown(position, pointerId);
    // The position is unchanged, so PointerUp adds no move and no drag can start in between.
    PointerUp(position, pointerId);
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    Input::SetMousePosition(position);
    // A local event leaves the stored state of a pressed pointer undisturbed.
    PointerEventData data;
    data.Position = position;
    data.ScrollDelta = delta;
    data.PointerCurrentRaycast = Raycast(position);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.PointerCurrentRaycast.Object.Get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::KeyDown(KeyCode key) {
    // Set before the handler runs, so code that asks Input during OnKeyDown sees the key as held.
    Input::SetKey(key, true);
    if (GameObject* selected = selected_.Get()) {
        ExecuteEvents::Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnKeyDown(key); });
    }
}

void EventSystem::KeyUp(KeyCode key) {
    Input::SetKey(key, false);
    if (key == KeyCode::Escape) back_.OnNext(UnitValue);
}

void EventSystem::TextInput(const std::string& utf8) {
    // Recorded even when nothing is selected, so code that reads Input directly still gets the
    // text.
    Input::AddInputString(utf8);
    if (GameObject* selected = selected_.Get()) {
        ExecuteEvents::Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
    }
}

}  // namespace engine
