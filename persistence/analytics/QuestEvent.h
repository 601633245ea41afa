/*
 * Declares the quest record, whose own members add levels, spending and identifying texts to the
 * base event.
 */
#pragma once

#include <cstdint>
#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// A quest found completed, with the player's knowledge spending at that moment.
class QuestEvent : public GameEvent {
public:
    // A NaN or infinite value in one of the float members makes Extensions::ToJson fail for the
    // whole event, not just for that member.
    float KnowledgeSpentOnEconomy = 0;
    float KnowledgeSpentOnMilitary = 0;
    float KnowledgeSpentOnScience = 0;
    float LibraryLevel = 0;
    std::string QuestId;
    int32_t TechnologyLevel = 0;
    std::string UserId;
    std::string TimeStamp;

    QuestEvent(std::string id, std::string userId, std::string eventData, std::string timeStamp, float libraryLevel,
               int32_t techLevel, float knowledgeSpentOnScience, float knowledgeSpentOnMilitary,
               float knowledgeSpentOnEconomy);

    static void Describe(engine::reflect::TypeBuilder<QuestEvent>& type);
};

}  // namespace Network::Events
