/*
 * Builds the record of a completed quest from values the caller supplies, including the time text,
 * which is not taken from the clock here as in FirstBuildEvent.
 */
#include "persistence/analytics/QuestEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

// The three spending values come as science, military, economy, the reverse of the member order.
// They are adjacent floats, so a swap compiles unnoticed.
QuestEvent::QuestEvent(std::string id, std::string userId, std::string eventData, std::string timeStamp,
                       float libraryLevel, int32_t techLevel, float knowledgeSpentOnScience,
                       float knowledgeSpentOnMilitary, float knowledgeSpentOnEconomy)
    : GameEvent(Extensions::GetEventName<QuestEvent>()) {
    QuestId = std::move(id);
    // Replaces the class name that the base constructor stored as EventData; EventName keeps it.
    EventData = std::move(eventData);
    UserId = std::move(userId);
    TimeStamp = std::move(timeStamp);
    KnowledgeSpentOnScience = knowledgeSpentOnScience;
    KnowledgeSpentOnMilitary = knowledgeSpentOnMilitary;
    KnowledgeSpentOnEconomy = knowledgeSpentOnEconomy;
    LibraryLevel = libraryLevel;
    TechnologyLevel = techLevel;
}

void QuestEvent::Describe(engine::reflect::TypeBuilder<QuestEvent>& type) {
    type.Base<GameEvent>()
        .Field("KnowledgeSpentOnEconomy", &QuestEvent::KnowledgeSpentOnEconomy)
        .Field("KnowledgeSpentOnMilitary", &QuestEvent::KnowledgeSpentOnMilitary)
        .Field("KnowledgeSpentOnScience", &QuestEvent::KnowledgeSpentOnScience)
        .Field("LibraryLevel", &QuestEvent::LibraryLevel)
        .Field("QuestId", &QuestEvent::QuestId)
        .Field("TechnologyLevel", &QuestEvent::TechnologyLevel)
        .Field("UserId", &QuestEvent::UserId)
        .Field("TimeStamp", &QuestEvent::TimeStamp);
}

}  // namespace Network::Events
