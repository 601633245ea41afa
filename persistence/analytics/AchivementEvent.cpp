/*
 * Builds the event for an unlocked achievement, taking its event name from the class and
 * describing the base fields before the id.
 */
#include "persistence/analytics/AchivementEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

AchivementEvent::AchivementEvent(std::string id) : GameEvent(Extensions::GetEventName<AchivementEvent>()) {
    AchivementId = std::move(id);
}

void AchivementEvent::Describe(engine::reflect::TypeBuilder<AchivementEvent>& type) {
    type.Base<GameEvent>().Field("AchivementId", &AchivementEvent::AchivementId);
}

}  // namespace Network::Events
