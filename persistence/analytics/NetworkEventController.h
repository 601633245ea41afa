#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "framework/services/IAnalyticsHandler.h"

namespace Config {
class NetworkSettings;
}

namespace Network::Events {

class GameEvent;

// Hands every requested analytics event to the six sinks, backend first:
// at once when asked, otherwise one sink per second (sink i after i + 1 s),
// each request on its own schedule. On quit every sink is asked to save; the
// deliveries still pending then are lost, so an event that must reach the
// backend sink before it saves has to be requested for immediate sending.
class NetworkEventController {
public:
    static constexpr std::size_t HandlerCount = 6;
    // Sinks are not owned and must outlive the controller; a null sink is skipped.
    NetworkEventController(engine::di::SignalBus& signalBus, Analytics::IAnalyticsHandler* backendAnalyticsHandler,
                           Analytics::IAnalyticsHandler* flurryAnalyticsHandler,
                           Analytics::IAnalyticsHandler* facebookAnalyticsHandler,
                           Analytics::IAnalyticsHandler* tenjinAnalyticsHandler,
                           Analytics::IAnalyticsHandler* tesselAnalyticsHandler,
                           Analytics::IAnalyticsHandler* appMetricaHandler,
                           const Config::NetworkSettings& networkSettings);
    // Ends the pending deliveries and the subscriptions.
    ~NetworkEventController();
    NetworkEventController(const NetworkEventController&) = delete;
    NetworkEventController& operator=(const NetworkEventController&) = delete;

    void SendEvents(std::shared_ptr<GameEvent> eventData, bool immediateSending);
    void SaveEvents();

private:
    // A sink that throws is logged; the others still get the event.
    void SendTo(std::size_t index, const std::shared_ptr<GameEvent>& eventData);

    std::array<Analytics::IAnalyticsHandler*, HandlerCount> _analyticsHandlers;
    double _delay = 1.0;  // seconds between two sinks on the paced path
    const Config::NetworkSettings& _networkSettings;
    engine::CompositeDisposable pendingDeliveries;
    engine::di::ScopedSignalSubscription sendEventSubscription;
    engine::di::ScopedSignalSubscription gameQuitSubscription;
};

}  // namespace Network::Events
