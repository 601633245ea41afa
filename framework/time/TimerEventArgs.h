#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/time/TimerEventType.h"

// What one Timer event carries.
class TimerEventArgs {
public:
    TimerEventArgs(int64_t timeStamp, float deltaTime, TimerEventType eventType, std::string eventDescription = {})
        : TimeStamp(timeStamp), DeltaTime(deltaTime), EventType(eventType), EventDescription(std::move(eventDescription)) {}

    // When the event was raised, in Unix milliseconds.
    int64_t TimeStamp = 0;
    // Seconds: the elapsed time of a Tick, the length of a custom timer, the
    // caller's value of a Custom event; 0 for FirstLaunch and GameStart.
    float DeltaTime = 0;
    TimerEventType EventType = TimerEventType::None;
    // The custom timer's label or the caller's text; empty for the other kinds.
    std::string EventDescription;
};
