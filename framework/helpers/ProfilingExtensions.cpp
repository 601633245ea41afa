/*
 * Takes a start time, runs or awaits the work, and logs the time elapsed once it has ended.
 */
#include "framework/helpers/ProfilingExtensions.h"

namespace Utils::Misc {

std::string ProfilingExtensions::Line(const std::string& name, std::chrono::steady_clock::time_point start) {
    // The cast drops the fraction, so 1.9 ms is written as 1 ms.
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return name + ": " + std::to_string(elapsed.count()) + " ms";
}

void ProfilingExtensions::Profile(const std::function<void()>& action, const std::string& name) {
    auto start = std::chrono::steady_clock::now();
    // An empty function is skipped, but its line is still written.
    if (action) action();
    engine::Debug::LogWarning(Line(name, start));
}

engine::Routine ProfilingExtensions::Profile(engine::Routine routine, std::string name) {
    auto start = std::chrono::steady_clock::now();
    co_await std::move(routine);
    engine::Debug::Log(Line(name, start));
}

// Counts from when this wait begins, not from when the running routine started. The name is held
// by value because a coroutine can outlive its caller's string.
engine::Routine ProfilingExtensions::Profile(engine::RoutineHandle running, std::string name) {
    auto start = std::chrono::steady_clock::now();
    co_await engine::WaitWhile([running] { return running.IsRunning(); });
    engine::Debug::Log(Line(name, start));
}

}  // namespace Utils::Misc
