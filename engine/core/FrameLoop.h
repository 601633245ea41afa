#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class Clock;

// Drives frames on Time::Current(). One frame: clock, input, main-thread work,
// Start for newly enabled components, Update, FrameEvents Update, routines,
// LateUpdate, FrameEvents LateUpdate, end-of-frame routines, deferred destroys
// and scene loads.
//
// A component added during a frame gets Awake/OnEnable at once (if active) and
// its Start at the start of the next frame, then Update; it gets no Update or
// LateUpdate before Start. Added between frames, or by another component's
// Start, it starts in the coming (or current) Start pass.
class FrameLoop {
public:
    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Called once a frame before anything else runs; the UI layer feeds input here.
    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }

    void RunFrame();

    struct Limits {
        std::optional<int64_t> Frames;
        // Unscaled seconds of clock time from the start of Run.
        std::optional<double> Seconds;
        // Called after each frame; return false to stop (pacing, signals).
        std::function<bool()> AfterFrame;
    };
    // Runs until a limit is reached or Application::Quit; returns the frames run.
    int64_t Run(const Limits& limits);

    // OnApplicationQuit, then every scene destroyed. Safe to call twice.
    void Shutdown();

private:
    std::function<void()> inputHook_;
    bool shutDown_ = false;
};

}  // namespace engine
