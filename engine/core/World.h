#pragma once

// Engine-internal state shared by objects, components, routines, scenes and the
// frame loop. Game code does not include this.

#include <coroutine>
#include <exception>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

namespace detail {

enum class WaitKind { None, Frames, ScaledTime, Realtime, EndOfFrame, Until, While };

struct RoutineState {
    Component* Host = nullptr;
    // Outermost routine first; the last one is the one running.
    std::vector<std::coroutine_handle<>> Stack;
    WaitKind Wait = WaitKind::None;
    int64_t Frame = 0;       // frame the wait started on, or the end-of-frame to resume at
    int64_t TargetFrame = 0;
    double Until = 0;
    std::function<bool()> Predicate;
    bool Running = false;
    bool Finished = false;   // ran to its end or failed
    bool Done = false;       // frames destroyed; nothing more happens
    bool StopRequested = false;

    ~RoutineState() { DestroyFrames(); }
    void DestroyFrames();
};

struct PendingDestroy {
    Object* Target;
    std::shared_ptr<ObjectLife> Life;
    bool IsGameObject;
};

enum class FrameStage { Idle, Running, EndOfFrame };

class World {
public:
    static World& Get();

    // Components that have had Start and are active and enabled, in the order
    // they got there. Removed entries become null until the next Compact.
    std::vector<Component*> UpdateList;
    std::size_t UpdateHoles = 0;
    // Active and enabled components that have not had Start yet.
    std::vector<Component*> StartQueue;

    std::vector<PendingDestroy> PendingDestroys;
    std::vector<std::shared_ptr<RoutineState>> Routines;

    // Lifecycle callbacks in progress; immediate destruction and scene changes wait for the outermost to finish.
    int CascadeDepth = 0;
    std::vector<std::function<void()>> AfterCascade;
    // Scene work asked for during a frame, done at its end.
    std::vector<std::function<void()>> EndOfFrameWork;

    FrameStage Stage = FrameStage::Idle;

    void ListForStart(Component& component);
    void ListForUpdate(Component& component);
    void Unlist(Component& component);
    void Compact();
    // Runs now, after the current cascade, or at the end of the frame when one is running.
    void RunWhenSafe(std::function<void()> work);
    void Reset();
};

// Counts one level of lifecycle callbacks in progress; only counts, so no
// queued work ever runs from a destructor (nor while an exception unwinds).
class CascadeDepthScope {
public:
    CascadeDepthScope() { ++World::Get().CascadeDepth; }
    ~CascadeDepthScope() { --World::Get().CascadeDepth; }
    CascadeDepthScope(const CascadeDepthScope&) = delete;
    CascadeDepthScope& operator=(const CascadeDepthScope&) = delete;
};

// Runs the work held back during a cascade, each piece on its own guard;
// nothing while a cascade is still in progress.
void RunAfterCascade();

// Runs body as lifecycle callbacks: immediate destruction and scene changes
// asked for inside it wait, and happen when the outermost body has returned.
// Should body throw, they wait for the next safe point instead.
template <typename F>
void InCascade(F&& body) {
    {
        CascadeDepthScope depth;
        body();
    }
    RunAfterCascade();
}

void LogCallbackError(const char* callback, const Component& component, const char* what);

// Lifecycle callbacks are user code: an exception is logged and the engine carries on.
template <typename F>
void SafeCall(const char* callback, const Component& component, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallbackError(callback, component, e.what());
    } catch (...) {
        LogCallbackError(callback, component, "unknown exception");
    }
}

void FlushPendingDestroys();

void StartRoutine(const std::shared_ptr<RoutineState>& state);
void StopRoutine(RoutineState& state);
void FinishRoutine(RoutineState& state);
// After Update (frames, times, predicates) or at the end of the frame.
void ResumeRoutines(bool endOfFrame);

}  // namespace detail
}  // namespace engine
