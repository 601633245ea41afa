/*
 * Declares the event for a session's end, built from a user id alone; its constructor fills the
 * time.
 */
#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// The session pauses or ends.
class EndSessionEvent : public GameEvent {
public:
    std::string SessionEndTimeStamp;
    std::string UserId;

    explicit EndSessionEvent(std::string userID);

    static void Describe(engine::reflect::TypeBuilder<EndSessionEvent>& type);
};

}  // namespace Network::Events
