#pragma once

#include <memory>
#include <string>

namespace Network::Events {
class GameEvent;
}

namespace Session {

// Makes the analytics events the session sends; the session fires them.
class ISessionEvents {
public:
    virtual ~ISessionEvents() = default;
    virtual std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string& deviceId) = 0;
    virtual std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string& deviceId) = 0;
    virtual std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& text) = 0;
    virtual std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string& achievementId) = 0;
};

}  // namespace Session
