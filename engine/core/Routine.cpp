/*
 * Runs coroutines as a stack of frames inside one shared state, where the last frame is the
 * innermost routine and the one resumed. A wait type records in that state what it waits for and
 * the earliest frame to go on; ResumeRoutines goes through the world's list, in a normal and an
 * end-of-frame pass, and resumes those that are ready. Awaiting another routine pushes its frame,
 * and its end pops it and goes on in the parent. When the whole routine returns, throws or is
 * stopped, FinishRoutine frees the frames and detaches the host.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

void RoutineState::DestroyFrames() {
    // Innermost first: each frame still refers to the one that awaits it.
    while (!Stack.empty()) {
        auto frame = Stack.back();
        // Off the stack before it is destroyed, so a local's destructor that stops the same
        // routine again cannot free this frame twice.
        Stack.pop_back();
        frame.destroy();
    }
}

void FinishRoutine(RoutineState& state) {
    state.DestroyFrames();
    state.Done = true;
    state.Predicate = nullptr;
    if (Component* host = state.Host) {
        state.Host = nullptr;
        host->ForgetRoutine(&state);
    }
}

namespace {

// Takes the pointer by value: while it runs, the routine may drop other references to its state or
// grow the list that holds them.
void Resume(std::shared_ptr<RoutineState> keep) {
    RoutineState& state = *keep;
    if (state.Done || state.Stack.empty()) return;
    state.Wait = WaitKind::None;
    state.Predicate = nullptr;
    state.Running = true;
    state.Stack.back().resume();
    state.Running = false;
    // A running frame must not be destroyed, so ending or stopping from inside takes effect here,
    // once resume has returned.
    if (state.Finished || state.StopRequested) FinishRoutine(state);
}

// An end-of-frame wait passes only in the end-of-frame pass, the other kinds only in the normal
// one, and none before TargetFrame.
bool Ready(RoutineState& state, const Clock& clock, bool endOfFrame) {
    const int64_t frame = clock.FrameCount();
    if (state.Wait == WaitKind::EndOfFrame) return endOfFrame && frame >= state.TargetFrame;
    if (endOfFrame || frame < state.TargetFrame) return false;
    switch (state.Wait) {
        case WaitKind::Frames: return true;
        case WaitKind::ScaledTime: return clock.TimeSinceStartup() >= state.Until;
        case WaitKind::Realtime: return clock.RealtimeSinceStartup() >= state.Until;
        case WaitKind::Until: return state.Predicate();
        case WaitKind::While: return !state.Predicate();
        default: return false;
    }
}

RoutineState& StateOf(Routine::HandleType routine) { return *routine.promise().State; }

}  // namespace

void StartRoutine(const std::shared_ptr<RoutineState>& state) {
    World::Get().Routines.push_back(state);
    Resume(state);
}

void StopRoutine(RoutineState& state) {
    if (state.Done) return;
    if (state.Running) {
        // A routine stopping itself: its frame is still executing, so finish once it suspends.
        state.StopRequested = true;
        return;
    }
    FinishRoutine(state);
}

void ResumeRoutines(bool endOfFrame) {
    auto& world = World::Get();
    const Clock& clock = Time::Current();
    // Fixed before the loop: routines started by the ones resumed here have already run to their
    // first wait and are not visited in this pass.
    const std::size_t count = world.Routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *world.Routines[i];
        if (state.Done || state.Running) continue;
        bool ready = false;
        try {
            ready = Ready(state, clock, endOfFrame);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Routine wait condition threw: ") + e.what());
            StopRoutine(state);
            continue;
        } catch (...) {
            Debug::LogError("Routine wait condition threw an unknown exception");
            StopRoutine(state);
            continue;
        }
        if (ready) Resume(world.Routines[i]);
    }
}

}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType self) noexcept {
    auto& promise = self.promise();
    detail::RoutineState* state = promise.State;
    if (state && promise.Continuation && !state->Finished && !state->StopRequested) {
        // A nested routine ended: drop its frame and carry on in the one that awaited it.
        auto continuation = promise.Continuation;
        state->Stack.pop_back();
        self.destroy();
        return continuation;
    }
    // Here the outermost routine ended, or one at any depth threw or was stopped; control goes
    // back to Resume, which finishes the whole stack.
    if (state) state->Finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string host = State && State->Host ? State->Host->Name() : std::string("?");
    Debug::LogError("Routine on '" + host + "' stopped by an exception: " + what);
    // Marks the whole routine finished: an exception in a nested routine is not passed to its
    // parent, which does not resume.
    if (State) State->Finished = true;
}

// Returning the child starts it at once; with its frame on top of the stack, later resumes go to
// it and not to the parent.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(HandleType parent) noexcept {
    auto& child = Child.promise();
    child.State = parent.promise().State;
    child.Continuation = parent;
    if (child.State) child.State->Stack.push_back(Child);
    return Child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::HandleType routine) const {
    auto& state = detail::StateOf(routine);
    const Clock& clock = Time::Current();
    state.Wait = detail::WaitKind::ScaledTime;
    // Even a wait of 0 seconds lasts until the next frame. At frame 10 and time 2.0, waiting 0.5
    // gives frame 11 and time 2.5, and both must be reached.
    state.TargetFrame = clock.FrameCount() + 1;
    state.Until = clock.TimeSinceStartup() + Seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::HandleType routine) const {
    auto& state = detail::StateOf(routine);
    const Clock& clock = Time::Current();
    state.Wait = detail::WaitKind::Realtime;
    state.TargetFrame = clock.FrameCount() + 1;
    state.Until = clock.RealtimeSinceStartup() + Seconds;
}

void NextFrame::await_suspend(Routine::HandleType routine) const {
    auto& state = detail::StateOf(routine);
    state.Wait = detail::WaitKind::Frames;
    state.TargetFrame = Time::Current().FrameCount() + 1;
}

void WaitFrames::await_suspend(Routine::HandleType routine) const {
    auto& state = detail::StateOf(routine);
    state.Wait = detail::WaitKind::Frames;
    state.TargetFrame = Time::Current().FrameCount() + Frames;
}

void EndOfFrame::await_suspend(Routine::HandleType routine) const {
    auto& state = detail::StateOf(routine);
    // Awaited in frame 10, the target is 10 while the stage is Running and 11 in any other.
    const bool beforeEnd = detail::World::Get().Stage == detail::FrameStage::Running;
    state.Wait = detail::WaitKind::EndOfFrame;
    state.TargetFrame = Time::Current().FrameCount() + (beforeEnd ? 0 : 1);
}

void WaitUntil::await_suspend(Routine::HandleType routine) {
    auto& state = detail::StateOf(routine);
    state.Wait = detail::WaitKind::Until;
    state.TargetFrame = Time::Current().FrameCount() + 1;
    state.Predicate = Predicate;
}

void WaitWhile::await_suspend(Routine::HandleType routine) {
    auto& state = detail::StateOf(routine);
    state.Wait = detail::WaitKind::While;
    state.TargetFrame = Time::Current().FrameCount() + 1;
    state.Predicate = Predicate;
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    // A routine that asked to stop itself counts as ended although its frame may still be
    // executing.
    return state && !state->Done && !state->StopRequested;
}

void RoutineHandle::Stop() {
    auto state = state_.lock();
    if (!state || state->Done) return;
    if (Component* host = state->Host) {
        host->StopCoroutine(*this);
    } else {
        detail::StopRoutine(*state);
    }
}

}  // namespace engine
