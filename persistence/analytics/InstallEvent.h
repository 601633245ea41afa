#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// Sent once, when the first players' data are written.
class InstallEvent : public GameEvent {
public:
    InstallEvent();

    static void Describe(engine::reflect::TypeBuilder<InstallEvent>& type);
};

}  // namespace Network::Events
