#pragma once

// What each GameSignals::TimeTick carries. TimeService keeps one and sends the
// same object with every tick, so a handler reads it during the fire only.
class TimeData {
public:
    // The step of the current tick, in seconds.
    float DeltaTime = 0;
    // Never set; stays 0.
    float Time = 0;
};
