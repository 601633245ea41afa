/*
 * Receives event requests from the signal bus and passes each event to the sinks, either in one
 * loop or spread over timer ticks. Both paths meet in SendTo, which skips null sinks and contains
 * exceptions. The quit signal leads to SaveEvents, which visits the same array in the same order.
 * Sink order is shared state: one index picks both the sink and its log name.
 */
#include "persistence/analytics/NetworkEventController.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "engine/text/Format.h"
#include "framework/config/NetworkSettings.h"
#include "framework/log/Log.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

namespace {

// Must keep the order of the constructor's sink array, or errors are logged under the wrong name.
constexpr std::array<std::string_view, NetworkEventController::HandlerCount> HandlerNames{
    "BackendAnalyticsHandler", "FlurryHandler",          "FacebookHandler",
    "TenjinAnalyticsHandler",  "TesselAnalyticsHandler", "AppMetricaHandler"};

}  // namespace

NetworkEventController::NetworkEventController(
    engine::di::SignalBus& signalBus, Analytics::IAnalyticsHandler* backendAnalyticsHandler,
    Analytics::IAnalyticsHandler* flurryAnalyticsHandler, Analytics::IAnalyticsHandler* facebookAnalyticsHandler,
    Analytics::IAnalyticsHandler* tenjinAnalyticsHandler, Analytics::IAnalyticsHandler* tesselAnalyticsHandler,
    Analytics::IAnalyticsHandler* appMetricaHandler, const Config::NetworkSettings& networkSettings)
    : _analyticsHandlers{backendAnalyticsHandler, flurryAnalyticsHandler, facebookAnalyticsHandler,
                         tenjinAnalyticsHandler,  tesselAnalyticsHandler, appMetricaHandler},
      _networkSettings(networkSettings) {
    Utils::Log()
        .Custom(engine::text::Format("NetworkEventController construct with {0} handlers", _analyticsHandlers.size()))
        .PrintLog();
    signalBus.DeclareSignal<Signals::AnalyticsSignals::SendEventRequest>().OptionalSubscriber();
    signalBus.DeclareSignal<GameSignals::GameQuit>().OptionalSubscriber();
    // The callback captures this, so the subscription is held as a member and ends with the
    // controller.
    sendEventSubscription =
        engine::di::ScopedSignalSubscription(signalBus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
            [this](const Signals::AnalyticsSignals::SendEventRequest& signal) {
                SendEvents(signal.Event, signal.ImmediateSending);
            }));
    gameQuitSubscription =
        engine::di::ScopedSignalSubscription(signalBus.Subscribe<GameSignals::GameQuit>([this] { SaveEvents(); }));
}

// Pending ticks also capture this, so they are ended before any member is destroyed.
NetworkEventController::~NetworkEventController() { pendingDeliveries.Dispose(); }

void NetworkEventController::SendEvents(std::shared_ptr<GameEvent> eventData, bool immediateSending) {
    // Checked only when the request arrives: deliveries already scheduled still go out if events
    // are disabled later.
    if (_networkSettings.EventsDisabled()) return;
    if (!eventData) {
        engine::Debug::LogWarning("SendEvent: a request without an event was ignored");
        return;
    }
    engine::Debug::Log("<color=#ffffff>SendEvent:</color> " + eventData->EventName);
    // The loop runs inside the call, so every sink has been tried before it returns. An immediate
    // event can therefore overtake a paced one requested earlier. On the paced path the lambda's
    // shared pointer keeps the event alive through its last tick: tick 0 serves the backend after
    // 1 s, tick 5 the last sink after 6 s.
    if (immediateSending) {
        for (std::size_t i = 0; i < _analyticsHandlers.size(); ++i) SendTo(i, eventData);
        return;
    }
    // Real time, so a paused time scale does not hold events back.
    engine::rx::Interval(_delay, engine::rx::TimeKind::Unscaled)
        .Take(static_cast<int>(_analyticsHandlers.size()))
        .Subscribe([this, eventData](int64_t tick) { SendTo(static_cast<std::size_t>(tick), eventData); })
        .AddTo(pendingDeliveries);
}

void NetworkEventController::SaveEvents() {
    for (std::size_t i = 0; i < _analyticsHandlers.size(); ++i) {
        Analytics::IAnalyticsHandler* handler = _analyticsHandlers[i];
        if (!handler) continue;
        // Caught per sink, so one failing save does not keep the later sinks from saving.
        try {
            handler->Save();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string(HandlerNames[i]) + ".Save failed: " + e.what());
        } catch (...) {
            engine::Debug::LogError(std::string(HandlerNames[i]) + ".Save failed");
        }
    }
}

void NetworkEventController::SendTo(std::size_t index, const std::shared_ptr<GameEvent>& eventData) {
    if (index >= _analyticsHandlers.size()) return;
    Analytics::IAnalyticsHandler* handler = _analyticsHandlers[index];
    // A null sink still uses up its tick on the paced path, so the others keep their times.
    if (!handler) return;
    try {
        handler->SendEvent(eventData);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(HandlerNames[index]) + " failed on " + eventData->EventName + ": " +
                                e.what());
    } catch (...) {
        engine::Debug::LogError(std::string(HandlerNames[index]) + " failed on " + eventData->EventName);
    }
}

}  // namespace Network::Events
