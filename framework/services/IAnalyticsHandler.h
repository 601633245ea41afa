#pragma once

#include <memory>

namespace Network::Events {
class GameEvent;
}

namespace Analytics {

// One analytics sink. A sink reports no failure to its caller.
class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
    // Delivers one event; a missing event is ignored.
    virtual void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) = 0;
    // Keeps what the sink holds for a later run.
    virtual void Save() = 0;
};

}  // namespace Analytics
