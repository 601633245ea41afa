#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class FrameLoop;
class EventSystem;

// Somewhere input comes from (the window, a script); polled once a frame.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(EventSystem& events) = 0;
};

// Routes pointer, key and text input to the UI.
//
// A pointer event goes to the topmost raycast target under the pointer:
// canvases from the highest sort order down, and within a canvas the graphic
// drawn last first. Graphics that are not raycast targets, disabled, on
// inactive objects, under a canvas group that does not block raycasts, or
// outside a mask above them are passed through. The handler of an event is the
// first object, from the hit object up, with an enabled component that
// implements the handler interface.
//
// Mouse and touch are the same pointer; positions are screen pixels, y up.
// The newest live event system is Current().
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // Feeds this system from the frame loop's input hook (which does nothing once this system is gone).
    void Install(FrameLoop& loop);
    void AddSource(std::unique_ptr<IInputSource> source);
    // Starts the frame's input: clears the one-frame state and polls the sources.
    void Process();

    void PointerDown(Vector2 position, int pointerId = 0, int button = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0, int button = 0);
    // Down and up at one place.
    void Tap(Vector2 position, int pointerId = 0);
    void Scroll(Vector2 position, Vector2 delta);
    void KeyDown(KeyCode key);
    // Releasing Escape is the back key: BackPressed fires.
    void KeyUp(KeyCode key);
    void TextInput(const std::string& utf8);

    Observable<Unit> BackPressed() { return back_.AsObservable(); }

    // Every target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 position) const;
    RaycastResult Raycast(Vector2 position) const;
    bool IsPointerOverGameObject() const;

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* gameObject);

    // Pixels the pointer must move before a press becomes a drag.
    float DragThreshold = 10;

private:
    struct Pointer {
        PointerEventData Data;
        bool Pressed = false;
    };
    Pointer& PointerFor(int id);
    void ProcessDrag(Pointer& pointer);

    std::vector<std::unique_ptr<IInputSource>> sources_;
    std::map<int, Pointer> pointers_;
    Handle<GameObject> selected_;
    Subject<Unit> back_;
    EventSystem* previous_ = nullptr;
    std::shared_ptr<EventSystem*> self_;
};

// Helpers for sending an event to the right object.
class ExecuteEvents {
public:
    // The first object from start up with an enabled component implementing T.
    template <typename T>
    static GameObject* GetEventHandler(GameObject* start);
    // Calls fn on each enabled T component of the object; false when there is none.
    template <typename T, typename F>
    static bool Execute(GameObject* target, F&& fn);
    // Execute on GetEventHandler<T>(start); the object that handled it, or null.
    template <typename T, typename F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
        GameObject* target = GetEventHandler<T>(start);
        if (target) Execute<T>(target, std::forward<F>(fn));
        return target;
    }
};

template <typename T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->Parent()) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c)) return go;
        }
    }
    return nullptr;
}

template <typename T, typename F>
bool ExecuteEvents::Execute(GameObject* target, F&& fn) {
    if (!target) return false;
    // Handlers may destroy objects or add components: hold them weakly.
    std::vector<Handle<Component>> handlers;
    for (int i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c)) handlers.emplace_back(c);
    }
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<T*>(c));
    }
    return !handlers.empty();
}

}  // namespace engine
