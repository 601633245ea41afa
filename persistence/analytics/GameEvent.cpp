/*
 * Gives each analytics record its identity, default texts and creation time, and lists the members
 * for reflection, which derived events pull in through Base<GameEvent>().
 */
#include "persistence/analytics/GameEvent.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/reflect/GuidConverter.h"
#include "engine/text/DateTimeFormatter.h"

namespace Network::Events {

GameEvent::GameEvent() : GameEvent(std::string("GameEvent")) {}

GameEvent::GameEvent(std::string eventName) {
    EventSourceId = engine::Guid{};
    DeviceId = "";
    if (auto id = engine::Guid::NewGuid()) {
        EventId = *id;
    } else {
        engine::Debug::LogError("GameEvent: the secure random source failed; the event keeps an empty id");
    }
    // The text is copied here and moved on the next line, so the order matters. EventData starts
    // equal to EventName, and a subclass may overwrite it in its own constructor body.
    EventName = eventName;
    EventData = std::move(eventName);
    LocalUtcTime = UtcNowFileTime();
}

int64_t GameEvent::UtcNowFileTime() {
    // Milliseconds become 100 ns ticks, 10,000 each, then shift to the 1601 epoch: one second
    // after 1970 gives 10,000,000 + 116,444,736,000,000,000 = 116,444,736,010,000,000.
    return engine::Time::UtcNowMilliseconds() * engine::TimeSpan::TicksPerMillisecond + FileTimeUnixEpoch;
}

std::string GameEvent::LocalNowText() { return engine::text::ToString(engine::Time::Current().Now()); }

void GameEvent::Describe(engine::reflect::TypeBuilder<GameEvent>& type) {
    type.Field("EventId", &GameEvent::EventId)
        .Field("EventName", &GameEvent::EventName)
        .Field("EventData", &GameEvent::EventData)
        .Field("LocalUtcTime", &GameEvent::LocalUtcTime)
        .Field("EventSourceId", &GameEvent::EventSourceId)
        .Field("EventSourceName", &GameEvent::EventSourceName)
        .Field("GameDataVersion", &GameEvent::GameDataVersion)
        .Field("DeviceId", &GameEvent::DeviceId)
        .Field("DeviceName", &GameEvent::DeviceName)
        .Field("DeviceType", &GameEvent::DeviceType)
        .Field("Created", &GameEvent::Created)
        .Field("SessionId", &GameEvent::SessionId)
        .Field("ProfileId", &GameEvent::ProfileId)
        .Field("ServerName", &GameEvent::ServerName)
        .Field("IPAddress", &GameEvent::IPAddress);
}

}  // namespace Network::Events
