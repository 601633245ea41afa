/*
 * Builds the record of a first technology: the base constructor fills the id, name and UTC file
 * time, then the user, the technology and the local time at construction are added.
 */
#include "persistence/analytics/FirstTechEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

FirstTechEvent::FirstTechEvent(std::string techID, std::string userID)
    : GameEvent(Extensions::GetEventName<FirstTechEvent>()) {
    UserID = std::move(userID);
    TechID = std::move(techID);
    FirstTechTimeStamp = LocalNowText();
}

void FirstTechEvent::Describe(engine::reflect::TypeBuilder<FirstTechEvent>& type) {
    type.Base<GameEvent>()
        .Field("UserID", &FirstTechEvent::UserID)
        .Field("TechID", &FirstTechEvent::TechID)
        .Field("FirstTechTimeStamp", &FirstTechEvent::FirstTechTimeStamp);
}

}  // namespace Network::Events
