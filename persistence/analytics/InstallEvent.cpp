/*
 * Builds a record with no members beyond the base ones, told apart by its class name.
 */
#include "persistence/analytics/InstallEvent.h"

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

InstallEvent::InstallEvent() : GameEvent(Extensions::GetEventName<InstallEvent>()) {}

void InstallEvent::Describe(engine::reflect::TypeBuilder<InstallEvent>& type) { type.Base<GameEvent>(); }

}  // namespace Network::Events
