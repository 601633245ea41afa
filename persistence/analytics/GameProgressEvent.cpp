/*
 * Builds a progress record whose EventData is the caller's text, replacing the class name put
 * there by the base constructor.
 */
#include "persistence/analytics/GameProgressEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

GameProgressEvent::GameProgressEvent(std::string eventData) : GameEvent(Extensions::GetEventName<GameProgressEvent>()) {
    EventData = std::move(eventData);
}

void GameProgressEvent::Describe(engine::reflect::TypeBuilder<GameProgressEvent>& type) { type.Base<GameEvent>(); }

}  // namespace Network::Events
