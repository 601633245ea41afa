#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// An achievement is newly unlocked (the backend's name is spelled so).
class AchivementEvent : public GameEvent {
public:
    std::string AchivementId;

    explicit AchivementEvent(std::string id);

    static void Describe(engine::reflect::TypeBuilder<AchivementEvent>& type);
};

}  // namespace Network::Events
