#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// The first of a building is bought.
class FirstBuildEvent : public GameEvent {
public:
    std::string UserID;
    std::string BuildingID;
    std::string FirstBuildTimeStamp;

    FirstBuildEvent(std::string buildingID, std::string userID);

    static void Describe(engine::reflect::TypeBuilder<FirstBuildEvent>& type);
};

}  // namespace Network::Events
