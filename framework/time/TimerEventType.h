#pragma once

#include <cstdint>

// The kinds of events Timer raises. The numbers are stable: listeners and
// stored data may compare them.
enum class TimerEventType : int32_t {
    None = 0,
    Tick = 1,
    FirstLaunch = 2,
    GameStart = 3,
    Custom = 4,
    CustomTimer = 5,
};
