#pragma once

class Timer;

namespace Session {

// Production as the session hooks it to the clock.
class ISessionProduction {
public:
    virtual ~ISessionProduction() = default;
    // Subscribes the production step to the timer's ticks and the first
    // resources to its first-launch event.
    virtual void Init(Timer& timer) = 0;
};

}  // namespace Session
