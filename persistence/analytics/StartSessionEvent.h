/*
 * Declares the session record, which adds a user and a start time to the base event.
 */
#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// The session starts or resumes.
class StartSessionEvent : public GameEvent {
public:
    // Local time text, whereas the inherited LocalUtcTime is UTC.
    std::string SessionStartTimeStamp;
    std::string UserId;

    explicit StartSessionEvent(std::string uderId);

    static void Describe(engine::reflect::TypeBuilder<StartSessionEvent>& type);
};

}  // namespace Network::Events
