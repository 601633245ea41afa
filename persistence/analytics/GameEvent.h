#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/crypto/Guid.h"
#include "engine/reflect/TypeInfo.h"

namespace Network::Events {

// One analytics record, shared read-only by every sink once requested (the
// backend sink alone fills the device members and the source id). Members are
// the wire names of the backend's event JSON; nullable texts go out as null.
class GameEvent {
public:
    // 100 ns intervals from 1601-01-01 to 1970-01-01.
    static constexpr int64_t FileTimeUnixEpoch = 116'444'736'000'000'000LL;

    engine::Guid EventId;
    std::string EventName;
    std::string EventData;
    int64_t LocalUtcTime = 0;
    engine::Guid EventSourceId;
    std::optional<std::string> EventSourceName;
    std::optional<std::string> GameDataVersion;
    std::string DeviceId;
    std::optional<std::string> DeviceName;
    std::optional<std::string> DeviceType;
    engine::DateTime Created;
    engine::Guid SessionId;
    std::optional<std::string> ProfileId;
    std::optional<std::string> ServerName;
    std::optional<std::string> IPAddress;

    GameEvent();
    // Virtual only so the run-time class can be found through a base pointer.
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent& operator=(const GameEvent&) = default;

    void AddGameDataVersion(std::string version) { GameDataVersion = std::move(version); }
    void AddSourceName(std::string eventSourceName) { EventSourceName = std::move(eventSourceName); }
    void AddSourceId(const engine::Guid& eventSourceId) { EventSourceId = eventSourceId; }
    void AddDeviceId(std::string deviceId) { DeviceId = std::move(deviceId); }
    void AddDeviceName(std::string deviceName) { DeviceName = std::move(deviceName); }
    void AddDeviceType(std::string deviceType) { DeviceType = std::move(deviceType); }

    // The clock's current UTC time as a file time.
    static int64_t UtcNowFileTime();
    // The clock's local time in the general date-and-time form, 12/18/2026 03:06:03.
    static std::string LocalNowText();

    static void Describe(engine::reflect::TypeBuilder<GameEvent>& type);

protected:
    // C++ runs the base constructor before the derived class exists, so each
    // subclass hands its own class name in.
    explicit GameEvent(std::string eventName);
};

}  // namespace Network::Events
