#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/crypto/Guid.h"
#include "engine/rx/Subscription.h"
#include "framework/services/IAnalyticsHandler.h"

namespace Config {
class AnalyticsRegistry;
class NetworkSettings;
}  // namespace Config
namespace Network {
class INetworkDataService;
}
namespace Network::Events {
class GameEvent;
}

namespace Analytics {

// Posts the game's events to its own backend: one batch in flight at a time,
// later events wait in the unsent buffer and go out together; a failed batch
// is retried every 5 s, five times in a row at most, and after that waits for
// the next event. What is unsent or in flight at quit is kept under
// "NetworkEvents" and sent after the next start; both the buffer and the kept
// list are capped, the oldest dropped first. Main thread only.
class BackendAnalyticsHandler final : public IAnalyticsHandler {
public:
    static constexpr int MaxAttemptsRepeatSend = 5;
    static constexpr double RepeatTimeoutSeconds = 5;
    static constexpr std::size_t LastSendedEventsBuffer = 50;
    // An offline week of play fits; more is dropped, oldest first.
    static constexpr std::size_t MaxUnsentEvents = 1000;
    // "NetworkEvents".
    static const std::string& EventsPrefsKey;

    BackendAnalyticsHandler(Network::INetworkDataService& networkDataService, Config::AnalyticsRegistry& analyticsRegistry,
                            Config::NetworkSettings& networkSettings);
    ~BackendAnalyticsHandler() override;

    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventData) override;
    void Save() override;

    std::size_t UnsentCount() const { return _eventsBuffer.size(); }
    std::size_t InFlightCount() const { return _pendingEvents.size(); }
    std::size_t RememberedCount() const { return _lastSendedEvents.size(); }
    int SendAttempts() const { return _sendAttempts; }
    bool RetryPending() const { return !_timeoutStream.IsDisposed(); }

private:
    // An event as it goes out: its id and its JSON object text. Events kept
    // from an earlier run come back as text only.
    struct Outgoing {
        engine::Guid EventId;
        std::string Json;
    };

    void Load();
    void SendUnsendEvents();
    bool IsEventAllowed(const std::string& eventName) const;
    void AddEvent(const std::shared_ptr<Network::Events::GameEvent>& eventData);
    void DecorateEvent(Network::Events::GameEvent& eventData) const;
    void SendEvents(std::vector<Outgoing> list);
    void FillEventsBuffer(const std::vector<Outgoing>& list);
    std::optional<engine::Guid> GetSourceGuid(const std::string& sourceEventName) const;
    void ProcessQueue();
    void ProcessFailedQueue();
    void LogInfo(const std::string& message) const;

    std::vector<Outgoing> _eventsBuffer;
    Network::INetworkDataService& _networkDataService;
    std::vector<Outgoing> _pendingEvents;
    bool _showDebug = false;
    std::vector<std::shared_ptr<Network::Events::GameEvent>> _lastSendedEvents;
    std::vector<std::string> _allowedEvents;
    int _sendAttempts = 0;
    engine::Subscription _timeoutStream;
    Config::NetworkSettings& _networkSettings;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Analytics
