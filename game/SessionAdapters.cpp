/*
 * Implements the session's interfaces, and two from the economy code, by forwarding to the game's
 * shared keepers. The adapters hold no game state: the profile, inventory and modification
 * singletons are fetched at each call, so a replaced profile record is picked up at once.
 * Analytics takes two forms: the session gets event objects that it must send itself, while the
 * first-purchase events are fired on the signal bus here. The month packs are the one case where
 * the session works on a copy and sends positions back.
 */
#include "game/SessionAdapters.h"

#include <algorithm>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/effects/Effect.h"
#include "framework/services/Tracking.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/time/Timer.h"
#include "persistence/analytics/AchivementEvent.h"
#include "persistence/analytics/EndSessionEvent.h"
#include "persistence/analytics/FirstBuildEvent.h"
#include "persistence/analytics/FirstTechEvent.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/StartSessionEvent.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace Game {

PlayerDataHandler& ProfileSessionAdapter::handler() { return PlayerDataHandler::Instance(); }

bool ProfileSessionAdapter::LoadData(bool isLocalProgress) { return handler().LoadData(isLocalProgress); }
void ProfileSessionAdapter::NewProgressInit(bool needInitInventory) { handler().NewProgressInit(needInitInventory); }
bool ProfileSessionAdapter::IsProgressInit() const { return handler().IsProgressInit; }
std::string ProfileSessionAdapter::LocalProgressLoaded() const { return handler().LocalProgressLoaded; }
bool ProfileSessionAdapter::FirstLaunch() const { return handler().PlayerData().FirstLaunch; }
void ProfileSessionAdapter::SetFirstLaunch(bool value) { handler().PlayerData().FirstLaunch = value; }
void ProfileSessionAdapter::SetSessionStartTimeStamp(const std::string& text) {
    handler().PlayerData().SessionStartTimeStamp = text;
}
void ProfileSessionAdapter::SetRegistrationTimeStamp(const std::string& text) {
    handler().PlayerData().RegistrationTimeStamp = text;
}
void ProfileSessionAdapter::SetLastSessionTimeStamp(const std::string& text) {
    handler().PlayerData().LastSessionTimeStamp = text;
}
void ProfileSessionAdapter::SetLastBoostDate(const std::string& text) { handler().PlayerData().LastBoostDate = text; }
bool ProfileSessionAdapter::AudioActive() const { return handler().PlayerData().AudioActive; }
void ProfileSessionAdapter::InstallEvent() { handler().InstallEvent(); }
// The handler itself serves as the timer's profile. The caller gets a reference to the shared
// object and must not delete it.
ITimerProfile& ProfileSessionAdapter::TimerProfile() { return handler(); }

// Copies the packs and gives each its position in the profile's list as its index. Those positions
// are what RemoveMonthPacks expects, and they hold only until the list changes. An empty list
// gives an empty vector, not an empty optional.
std::optional<std::vector<Session::MonthPackState>> ProfileSessionAdapter::MonthPacks() const {
    std::vector<Session::MonthPackState> packs;
    const auto& list = handler().PlayerData().TimeExtendedPurchases;
    packs.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        packs.push_back({i, list[i].StartDate, list[i].LastAddDate, list[i].DaysOfWork});
    }
    return packs;
}

void ProfileSessionAdapter::RemoveMonthPacks(const std::vector<std::size_t>& indices) {
    auto& list = handler().PlayerData().TimeExtendedPurchases;
    // Works on a sorted copy, so the caller may pass the positions in any order.
    std::vector<std::size_t> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates must go: with {3, 1, 3} the second 3 would erase the pack that had just moved
    // into that place. After this line the list is {1, 3}, and 3 is erased before 1.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the back, so the earlier positions stay valid.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        // Positions past the end are ignored, which also covers an empty list.
        if (*it < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void InventorySessionAdapter::BeginUpdate() { InventoryBridge::Instance().BeginUpdate(); }
void InventorySessionAdapter::EndUpdate() { InventoryBridge::Instance().EndUpdate(); }
void InventorySessionAdapter::AddToInventory(const std::string& id, float count) {
    InventoryBridge::Instance().AddToInventory(id, count, nullptr);
}
float InventorySessionAdapter::GetCountOf(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
// Asks the keeper whether it knows the id; the held count plays no part, unlike in GetCountOf.
bool InventorySessionAdapter::HasItem(const std::string& id) { return InventoryKeeper::Instance().GetById(id) != nullptr; }
void InventorySessionAdapter::ValidateMaxCounts() { InventoryBridge::Instance().ValidateMaxCounts(); }

void ProductionSessionAdapter::Init(Timer& timer) {
    AutoFunctionsBehaviour* production = AutoFunctionsBehaviour::Instance();
    if (!production) {
        // The session goes on without production: the failure is logged and not passed to the
        // caller.
        engine::Debug::LogError("[Game] no production object; the kingdom will not produce");
        return;
    }
    production->Init(timer);
}

// A modification can be boosted if it names a resource to boost and its activation effect is of
// the "Add" type. An unknown id, an empty boost id or an effect that cannot be found each give
// false.
bool ModificationBoostsAdapter::CanBoost(const std::string& id) {
    auto modification = ModificationsKeeper::Instance().GetById(id);
    if (!modification || modification->IDForResourceBoost.empty()) return false;
    auto effect = Modification::GetEffectResult(modification->ActivationEffectId);
    return effect && effect->ResultType == "Add";
}

// The caller passes the time, so all rows are compared with the same moment. The search stops at
// the first active boost, and null rows are skipped.
bool ModificationBoostsAdapter::AnyBoostActive(engine::DateTime now) {
    for (const auto& modification : ModificationsKeeper::Instance()) {
        if (modification && modification->IsBoostActive(now)) return true;
    }
    return false;
}

void ModificationBoostsAdapter::SetBoostAvailable(const std::string& id) {
    // An id the keeper does not know is ignored without a message.
    if (auto modification = ModificationsKeeper::Instance().GetById(id)) modification->SetBoostAvailable();
}

std::shared_ptr<Network::Events::GameEvent> AnalyticsSessionEvents::StartSession(const std::string& deviceId) {
    // This and the three methods below only build the event; nothing is sent until the caller
    // passes it on.
    return std::make_shared<Network::Events::StartSessionEvent>(deviceId);
}
std::shared_ptr<Network::Events::GameEvent> AnalyticsSessionEvents::EndSession(const std::string& deviceId) {
    return std::make_shared<Network::Events::EndSessionEvent>(deviceId);
}
std::shared_ptr<Network::Events::GameEvent> AnalyticsSessionEvents::GameProgress(const std::string& text) {
    return std::make_shared<Network::Events::GameProgressEvent>(text);
}
std::shared_ptr<Network::Events::GameEvent> AnalyticsSessionEvents::Achievement(const std::string& achievementId) {
    return std::make_shared<Network::Events::AchivementEvent>(achievementId);
}

// These three forward without remembering anything, so it is up to the caller to report each
// milestone once.
void InventoryTracking::TrackFirstHouse() { Tracking::BoughtFirstHouse(); }
void InventoryTracking::TrackFirstLibrary() { Tracking::BoughtFirstLibrary(); }
void InventoryTracking::TrackFifthLibrary() { Tracking::BoughtFifthLibrary(); }

// Wraps the event in a request and fires it on the bus, so this class needs no link to the
// analytics sinks. It does not check that the technology is really the first; the caller decides
// that.
void ModificationAnalyticsEvents::SendFirstTechEvent(const std::string& techId) {
    signalBus.Fire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Network::Events::FirstTechEvent>(techId, engine::sdk::DeviceInfo::DeviceUniqueIdentifier()),
        false));
}

// Works like SendFirstTechEvent, with the building's id in the event.
void ModificationAnalyticsEvents::SendFirstBuildEvent(const std::string& buildingId) {
    signalBus.Fire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Network::Events::FirstBuildEvent>(buildingId,
                                                           engine::sdk::DeviceInfo::DeviceUniqueIdentifier()),
        false));
}

}  // namespace Game
