#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// The first of a technology is researched.
class FirstTechEvent : public GameEvent {
public:
    std::string UserID;
    std::string TechID;
    std::string FirstTechTimeStamp;

    FirstTechEvent(std::string techID, std::string userID);

    static void Describe(engine::reflect::TypeBuilder<FirstTechEvent>& type);
};

}  // namespace Network::Events
