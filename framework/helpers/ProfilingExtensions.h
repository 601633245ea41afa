#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"

namespace Utils::Misc {

// Timing lines for development: "<name>: <whole ms> ms". Measured on the
// steady clock, since it times real work, not game time.
class ProfilingExtensions {
public:
    // Runs action and writes the time it took as a warning line.
    static void Profile(const std::function<void()>& action, const std::string& name);
    // A routine that waits for routine, then writes the time as an info line.
    static engine::Routine Profile(engine::Routine routine, std::string name);
    // Waits until a running routine has ended.
    static engine::Routine Profile(engine::RoutineHandle running, std::string name);
    // Any wait (WaitForSeconds, WaitUntil, NextFrame, ...).
    template <typename Wait>
        requires requires(Wait& w) { w.await_ready(); }
    static engine::Routine Profile(Wait wait, std::string name) {
        auto start = std::chrono::steady_clock::now();
        co_await std::move(wait);
        engine::Debug::Log(Line(name, start));
    }

    static std::string Line(const std::string& name, std::chrono::steady_clock::time_point start);
};

}  // namespace Utils::Misc
