#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Math.h"

namespace engine {

// What the pointer is over: the graphic hit and the object it sits on.
struct RaycastResult {
    Handle<engine::GameObject> Object;
    Handle<engine::Graphic> Source;
    // Screen pixels, y up.
    Vector2 ScreenPosition;
    int SortingOrder = 0;
    bool IsValid() const { return Object.IsAlive(); }
};

// One pointer's state, handed to every pointer handler.
struct PointerEventData {
    int PointerId = 0;
    // 0 primary (left button, a finger), 1 right, 2 middle.
    int Button = 0;
    Vector2 Position;
    Vector2 Delta;
    Vector2 PressPosition;
    Vector2 ScrollDelta;
    // The hit under the pointer now, and where it went down.
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    // The object that took the press (a down or click handler), the object
    // hit at press time, and the object that takes drags.
    Handle<engine::GameObject> PointerPress;
    Handle<engine::GameObject> RawPointerPress;
    Handle<engine::GameObject> PointerDrag;
    bool Dragging = false;
    bool EligibleForClick = false;
    bool UseDragThreshold = true;
    int ClickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// The object the event system selects (an input field being edited).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keys and typed text while the object is selected.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnKeyDown(KeyCode key) = 0;
};

}  // namespace engine
