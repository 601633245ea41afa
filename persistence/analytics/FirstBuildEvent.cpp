/*
 * Builds the record of a first building: the base constructor fills the id, name and UTC file
 * time, then the user, the building and the local time at construction are added.
 */
#include "persistence/analytics/FirstBuildEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

FirstBuildEvent::FirstBuildEvent(std::string buildingID, std::string userID)
    : GameEvent(Extensions::GetEventName<FirstBuildEvent>()) {
    UserID = std::move(userID);
    BuildingID = std::move(buildingID);
    FirstBuildTimeStamp = LocalNowText();
}

void FirstBuildEvent::Describe(engine::reflect::TypeBuilder<FirstBuildEvent>& type) {
    type.Base<GameEvent>()
        .Field("UserID", &FirstBuildEvent::UserID)
        .Field("BuildingID", &FirstBuildEvent::BuildingID)
        .Field("FirstBuildTimeStamp", &FirstBuildEvent::FirstBuildTimeStamp);
}

}  // namespace Network::Events
