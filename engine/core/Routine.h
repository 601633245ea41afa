#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
}

// A routine a component hosts: a C++20 coroutine returning Routine, started with
// Component::StartCoroutine. It waits by co_await-ing the wait types below or
// another Routine (which then runs to completion first).
//
// Write routines as member functions or free functions taking their inputs as
// parameters. A capturing lambda called as a temporary leaves its captures
// dangling once the lambda object dies: pass values as parameters instead.
class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* State = nullptr;
        std::coroutine_handle<> Continuation;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a routine runs it inside the caller's, up to its end.
    struct NestedAwaiter {
        HandleType Child;
        bool await_ready() const noexcept { return !Child; }
        std::coroutine_handle<> await_suspend(HandleType parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{std::exchange(handle_, {})}; }

    // Hands the coroutine over to its runner (StartCoroutine).
    HandleType Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType handle) : handle_(handle) {}
    HandleType handle_;
};

// Resumes after the first frame whose scaled time reaches now + seconds (never while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// As WaitForSeconds on unscaled (real) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame, after Update (a plain `yield null`).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Resumes n frames later, after Update; n <= 0 does not wait.
struct WaitFrames {
    explicit WaitFrames(int frames) : Frames(frames) {}
    int Frames;
    bool await_ready() const noexcept { return Frames <= 0; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after LateUpdate; awaited between
// frames or during the end of a frame, at the end of the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType routine) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise checks it once a
// frame, after Update, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
    std::function<bool()> Predicate;
    bool await_ready() const { return !Predicate || Predicate(); }
    void await_suspend(Routine::HandleType routine);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
    std::function<bool()> Predicate;
    bool await_ready() const { return !Predicate || !Predicate(); }
    void await_suspend(Routine::HandleType routine);
    void await_resume() const noexcept {}
};

// What StartCoroutine returns: stops the routine, tells whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    // The same as the host's StopCoroutine.
    void Stop();

private:
    friend class Component;
    std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace engine
