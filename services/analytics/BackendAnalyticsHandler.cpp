/*
 * Delivers game events to the backend in batches, one batch at a time, and keeps what could not be
 * sent. An event is decorated, turned into JSON and handed to SendEvents; _pendingEvents holds the
 * batch in flight and _eventsBuffer what waits behind it. A success sends the buffer next, while a
 * failure puts the batch back into the buffer and sets a timer for another try. Save writes both
 * lists to the player prefs, and the constructor loads them and tries to send them again.
 */
#include "services/analytics/BackendAnalyticsHandler.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/helpers/PathContainer.h"
#include "persistence/analytics/Extensions.h"
#include "persistence/analytics/GameEvent.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/INetworkDataService.h"
#include "persistence/network/NetworkDataBuilder.h"

namespace Analytics {

namespace {

struct GuidHash {
    std::size_t operator()(const engine::Guid& g) const {
        std::size_t h = 0;
        // Folds the bytes in order, so the same bytes in another order normally hash differently:
        // 1 then 2 gives 1 * 131 + 2 = 133, while 2 then 1 gives 263. Overflow simply wraps, as
        // the type is unsigned.
        for (auto b : g.Bytes) h = h * 131 + b;
        return h;
    }
};

// Oldest first: keeps the newest max entries.
template <typename T>
std::size_t DropOldest(std::vector<T>& list, std::size_t max) {
    if (list.size() <= max) return 0;
    // Cannot go below zero after the size check. With 12 entries and a max of 10, the first 2 are
    // erased and 2 is returned for the caller's warning.
    const std::size_t dropped = list.size() - max;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(dropped));
    return dropped;
}

}  // namespace

const std::string& BackendAnalyticsHandler::EventsPrefsKey = Utils::PathContainer::EVENTS_PREFS_KEY;

BackendAnalyticsHandler::BackendAnalyticsHandler(Network::INetworkDataService& networkDataService,
                                                 Config::AnalyticsRegistry& analyticsRegistry,
                                                 Config::NetworkSettings& networkSettings)
    : _networkDataService(networkDataService), _networkSettings(networkSettings) {
    _showDebug = analyticsRegistry.VerboseLog();
    _allowedEvents = analyticsRegistry.AllowedEvents(Config::AnalyticsPlatform::Backend);
    LogInfo(" Initialization... ");
    // Comes last, because loading may already send a batch and write log lines.
    Load();
}

// The retry timer calls into this handler without the alive check that the network callback makes,
// so it has to be stopped here.
BackendAnalyticsHandler::~BackendAnalyticsHandler() { _timeoutStream.Dispose(); }

void BackendAnalyticsHandler::LogInfo(const std::string& message) const {
    if (_showDebug) engine::Debug::Log("[BackendAnalyticsHandler] " + message);
}

void BackendAnalyticsHandler::Load() {
    const std::string text = engine::PlayerPrefs::GetString(EventsPrefsKey, "");
    if (text.empty()) return;
    // With exceptions switched off, broken text gives a discarded value, which then fails the
    // array check below.
    const nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
    // Removed whether or not the text could be read, so the same list is not loaded twice. From
    // here the events live in memory until Save writes them again.
    engine::PlayerPrefs::DeleteKey(EventsPrefsKey);
    engine::PlayerPrefs::Save();
    if (!kept.is_array()) {
        engine::Debug::LogWarning("[BackendAnalyticsHandler] the kept events cannot be read; they are dropped");
        return;
    }
    for (const nlohmann::json& entry : kept) {
        if (!entry.is_object()) continue;
        Outgoing outgoing;
        // A missing or unreadable id leaves an empty Guid. Such an event is still sent, but
        // FillEventsBuffer cannot recognize it as a duplicate.
        if (const auto id = entry.find("EventId"); id != entry.end() && id->is_string())
            outgoing.EventId = engine::Guid::Parse(id->get<std::string>()).value_or(engine::Guid{});
        outgoing.Json = entry.dump();
        _eventsBuffer.push_back(std::move(outgoing));
    }
    DropOldest(_eventsBuffer, MaxUnsentEvents);
    LogInfo("kept events loaded: " + std::to_string(_eventsBuffer.size()));
    SendUnsendEvents();
}

bool BackendAnalyticsHandler::IsEventAllowed(const std::string& eventName) const {
    // No list means no filter: every event name passes.
    if (_allowedEvents.empty()) return true;
    return std::find(_allowedEvents.begin(), _allowedEvents.end(), eventName) != _allowedEvents.end();
}

void BackendAnalyticsHandler::SendEvent(std::shared_ptr<Network::Events::GameEvent> eventData) {
    if (!eventData || !IsEventAllowed(eventData->EventName)) return;
    LogInfo(" SendEvent " + eventData->EventName);
    AddEvent(eventData);
    // Must come before ToJson, as the text made there is what gets sent, retried and saved; later
    // changes to the event do not reach it.
    DecorateEvent(*eventData);
    // A new event starts the retry count over and takes the place of a waiting retry. What sits in
    // the buffer follows once this event's batch has succeeded.
    _sendAttempts = 0;
    _timeoutStream.Dispose();
    std::string error;
    const std::optional<std::string> json = Network::Events::Extensions::ToJson(*eventData, error);
    if (!json) {
        engine::Debug::LogError("[BackendAnalyticsHandler] " + eventData->EventName + " cannot be written: " + error);
        return;
    }
    SendEvents({Outgoing{eventData->EventId, *json}});
}

// Keeps the recent events that GetSourceGuid searches, with the oldest making room for the new
// one. The list shares ownership, so an event stays alive here after its sender lets go of it.
void BackendAnalyticsHandler::AddEvent(const std::shared_ptr<Network::Events::GameEvent>& eventData) {
    if (_lastSendedEvents.size() > LastSendedEventsBuffer) _lastSendedEvents.erase(_lastSendedEvents.begin());
    _lastSendedEvents.push_back(eventData);
}

void BackendAnalyticsHandler::DecorateEvent(Network::Events::GameEvent& eventData) const {
    eventData.AddDeviceId(Utils::AuthHelper::DeviceId());
    eventData.AddDeviceName(Utils::AuthHelper::DeviceName());
    eventData.AddDeviceType(Utils::AuthHelper::DeviceType());
    if (eventData.EventSourceName && !eventData.EventSourceName->empty()) {
        // A source that is no longer in the recent list adds nothing, and the event goes out
        // without a source id.
        if (const std::optional<engine::Guid> source = GetSourceGuid(*eventData.EventSourceName))
            eventData.AddSourceId(*source);
    }
}

std::optional<engine::Guid> BackendAnalyticsHandler::GetSourceGuid(const std::string& sourceEventName) const {
    // Searched from the newest back: if two events of that name were sent, the id of the later one
    // is used.
    for (auto it = _lastSendedEvents.rbegin(); it != _lastSendedEvents.rend(); ++it)
        if ((*it)->EventName == sourceEventName) return (*it)->EventId;
    return std::nullopt;
}

void BackendAnalyticsHandler::SendEvents(std::vector<Outgoing> list) {
    if (list.empty() || _networkSettings.EventsDisabled()) {
        // Nothing is lost while events are switched off: what waited stays.
        if (!list.empty()) FillEventsBuffer(list);
        return;
    }
    // A filled _pendingEvents means a request is still out. The new events wait in the buffer
    // until its answer comes.
    if (!_pendingEvents.empty()) {
        FillEventsBuffer(list);
        return;
    }
    // Filled before the network call, so that an answer given from inside the call finds the batch
    // in place.
    _pendingEvents.insert(_pendingEvents.end(), list.begin(), list.end());
    std::vector<std::string> requestData;
    requestData.reserve(_pendingEvents.size());
    for (const Outgoing& outgoing : _pendingEvents) requestData.push_back(outgoing.Json);
    const std::size_t count = requestData.size();
    _networkDataService.SendEvents(Network::NetworkDataBuilder::CreateSaveEventsData(requestData),
                                   [this, count, weak = std::weak_ptr<int>(alive)](bool succeeded) {
                                       // The answer may come after the handler is destroyed; alive
                                       // has expired by then, and this is not touched.
                                       if (!weak.lock()) return;
                                       if (succeeded)
                                           ProcessQueue();
                                       else
                                           ProcessFailedQueue();
                                       // Uses the captured count, because _pendingEvents has been
                                       // emptied by now and may already hold the next batch.
                                       LogInfo("SendEvent " + std::to_string(count) + " result is " +
                                               (succeeded ? "True" : "False"));
                                   });
}

// Adds events to the waiting list but skips those already in flight. With A and B in flight, a
// list of B and C adds only C. Events without an id are added in any case.
void BackendAnalyticsHandler::FillEventsBuffer(const std::vector<Outgoing>& list) {
    std::unordered_set<engine::Guid, GuidHash> inFlight;
    for (const Outgoing& outgoing : _pendingEvents)
        if (!outgoing.EventId.IsEmpty()) inFlight.insert(outgoing.EventId);
    for (const Outgoing& outgoing : list)
        if (outgoing.EventId.IsEmpty() || !inFlight.contains(outgoing.EventId)) _eventsBuffer.push_back(outgoing);
    // Trimmed after adding, from the front, so the events just added are the last to be dropped.
    if (const std::size_t dropped = DropOldest(_eventsBuffer, MaxUnsentEvents))
        engine::Debug::LogWarning("[BackendAnalyticsHandler] the unsent buffer is full: " + std::to_string(dropped) +
                                  " oldest events dropped");
}

void BackendAnalyticsHandler::SendUnsendEvents() {
    std::vector<Outgoing> copy = std::move(_eventsBuffer);
    // Emptied before SendEvents runs, since that call puts events back into the buffer when
    // sending is switched off or a batch is out.
    _eventsBuffer.clear();
    SendEvents(std::move(copy));
}

void BackendAnalyticsHandler::ProcessQueue() {
    // Has to come first: with the batch still in place, SendEvents would take it as in flight and
    // buffer the rest again. The chain ends when the buffer is empty, as an empty list sends
    // nothing.
    _pendingEvents.clear();
    SendUnsendEvents();
}

void BackendAnalyticsHandler::ProcessFailedQueue() {
    std::vector<Outgoing> failed = std::move(_pendingEvents);
    // Cleared before the refill, or FillEventsBuffer would find the failed events' ids in flight
    // and leave them out.
    _pendingEvents.clear();
    FillEventsBuffer(failed);
    // With a limit of 3, say, counts 0, 1 and 2 each set a timer and the failure at 3 does not.
    // The events then stay in the buffer until a later batch succeeds or Save stores them.
    if (_sendAttempts > MaxAttemptsRepeatSend - 1) return;
    ++_sendAttempts;
    _timeoutStream.Dispose();
    _timeoutStream = engine::rx::Timer(RepeatTimeoutSeconds, engine::rx::TimeKind::Unscaled)
                         .Subscribe([this](int64_t) {
                             _timeoutStream.Dispose();
                             SendUnsendEvents();
                         });
}

void BackendAnalyticsHandler::Save() {
    // The batch in flight is older than what waits behind it.
    std::vector<Outgoing> kept = _pendingEvents;
    // Both lists are copied, not moved, because the batch may still be answered while the game
    // runs on. An event whose answer is outstanding is therefore stored too and can go out again
    // in the next run.
    kept.insert(kept.end(), _eventsBuffer.begin(), _eventsBuffer.end());
    if (const std::size_t dropped = DropOldest(kept, MaxUnsentEvents))
        engine::Debug::LogWarning("[BackendAnalyticsHandler] " + std::to_string(dropped) +
                                  " oldest unsent events dropped on save");
    if (kept.empty()) {
        // Removes the list of an earlier Save, which the next run would otherwise load and send
        // again.
        engine::PlayerPrefs::DeleteKey(EventsPrefsKey);
        engine::PlayerPrefs::Save();
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Outgoing& outgoing : kept) {
        // Each text is parsed back so that the stored value is one array of objects, the form Load
        // expects. A text that does not parse is left out and the others are kept.
        nlohmann::json entry = nlohmann::json::parse(outgoing.Json, nullptr, false);
        if (!entry.is_discarded()) list.push_back(std::move(entry));
    }
    engine::PlayerPrefs::SetString(EventsPrefsKey, list.dump());
    engine::PlayerPrefs::Save();
    LogInfo("kept for the next run: " + std::to_string(list.size()));
}

}  // namespace Analytics
