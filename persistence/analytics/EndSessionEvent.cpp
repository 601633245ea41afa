/*
 * Records who ended a session and when. The time is taken in the constructor, so the event should
 * be made at the moment the session ends, not prepared beforehand.
 */
#include "persistence/analytics/EndSessionEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

EndSessionEvent::EndSessionEvent(std::string userID) : GameEvent(Extensions::GetEventName<EndSessionEvent>()) {
    UserId = std::move(userID);
    SessionEndTimeStamp = LocalNowText();
}

void EndSessionEvent::Describe(engine::reflect::TypeBuilder<EndSessionEvent>& type) {
    type.Base<GameEvent>()
        .Field("SessionEndTimeStamp", &EndSessionEvent::SessionEndTimeStamp)
        .Field("UserId", &EndSessionEvent::UserId);
}

}  // namespace Network::Events
