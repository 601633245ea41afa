/*
 * Builds the record of a session start: the base constructor fills the common members, then the
 * user and the local time at construction are added as texts.
 */
#include "persistence/analytics/StartSessionEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

StartSessionEvent::StartSessionEvent(std::string uderId) : GameEvent(Extensions::GetEventName<StartSessionEvent>()) {
    UserId = std::move(uderId);
    SessionStartTimeStamp = LocalNowText();
}

void StartSessionEvent::Describe(engine::reflect::TypeBuilder<StartSessionEvent>& type) {
    type.Base<GameEvent>()
        .Field("SessionStartTimeStamp", &StartSessionEvent::SessionStartTimeStamp)
        .Field("UserId", &StartSessionEvent::UserId);
}

}  // namespace Network::Events
