/*
 * Declares the adapters that let the session and economy code use the profile, inventory,
 * production, boosts and analytics through interfaces alone. All but the last have no data
 * members, so their instances are interchangeable and the state lives in the shared objects behind
 * them. ModificationAnalyticsEvents is the exception, since it needs a signal bus for its whole
 * life. Order matters for the month packs, where positions read by one call are used by the next.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridgeServices.h"
#include "economy/modifications/IModificationServices.h"
#include "framework/session/IModificationBoosts.h"
#include "framework/session/ISessionEvents.h"
#include "framework/session/ISessionInventory.h"
#include "framework/session/ISessionProduction.h"
#include "framework/session/ISessionProfile.h"

// A forward declaration is enough because the header only names it in a reference; the full type
// is included in the source file.
class PlayerDataHandler;
namespace engine::di {
class SignalBus;
}

namespace Game {

// The session's view of the profile, over PlayerDataHandler's current record.
class ProfileSessionAdapter final : public Session::ISessionProfile {
public:
    // Returns the handler's own result unchanged, so the caller has to check it.
    bool LoadData(bool isLocalProgress) override;
    void NewProgressInit(bool needInitInventory) override;
    bool IsProgressInit() const override;
    std::string LocalProgressLoaded() const override;
    bool FirstLaunch() const override;
    void SetFirstLaunch(bool value) override;
    void SetSessionStartTimeStamp(const std::string& text) override;
    void SetRegistrationTimeStamp(const std::string& text) override;
    void SetLastSessionTimeStamp(const std::string& text) override;
    void SetLastBoostDate(const std::string& text) override;
    bool AudioActive() const override;
    void InstallEvent() override;
    // The reference points to the shared profile handler, not to something this adapter owns.
    ITimerProfile& TimerProfile() override;
    std::optional<std::vector<Session::MonthPackState>> MonthPacks() const override;
    // Pass all the positions from one MonthPacks reading in a single call. Removing a pack shifts
    // those behind it, so after removing 1 the pack that was at 3 is at 2, and a second call with
    // the old numbers would hit the wrong one.
    void RemoveMonthPacks(const std::vector<std::size_t>& indices) override;

private:
    // Static because it uses no member, which also lets the const methods change or read the
    // shared profile through it.
    static PlayerDataHandler& handler();
};

// The session's view of the inventory, over InventoryBridge.
class InventorySessionAdapter final : public Session::ISessionInventory {
public:
    void BeginUpdate() override;
    void EndUpdate() override;
    void AddToInventory(const std::string& id, float count) override;
    float GetCountOf(const std::string& id) override;
    bool HasItem(const std::string& id) override;
    void ValidateMaxCounts() override;
};

// Hooks AutoFunctionsBehaviour (a scene object of the game scene) to the clock.
class ProductionSessionAdapter final : public Session::ISessionProduction {
public:
    // Needs the production object to exist already, so call it once the game scene is loaded;
    // otherwise an error is logged and nothing starts.
    void Init(Timer& timer) override;
};

// The building boosts over ModificationsKeeper.
class ModificationBoostsAdapter final : public Session::IModificationBoosts {
public:
    // Only answers the question; making the boost available is the separate call
    // SetBoostAvailable, which does not repeat this check.
    bool CanBoost(const std::string& id) override;
    bool AnyBoostActive(engine::DateTime now) override;
    void SetBoostAvailable(const std::string& id) override;
};

// The session's analytics events.
class AnalyticsSessionEvents final : public Session::ISessionEvents {
public:
    // Each call creates a new event, shared with whoever keeps the pointer.
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string& deviceId) override;
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string& deviceId) override;
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& text) override;
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string& achievementId) override;
};

// The inventory's milestone reports go to Tracking.
class InventoryTracking final : public IInventoryTracking {
public:
    void TrackFirstHouse() override;
    void TrackFirstLibrary() override;
    void TrackFifthLibrary() override;
};

// The buy path's first-purchase events, requested from the dispatcher with the device id.
class ModificationAnalyticsEvents final : public IModificationAnalytics {
public:
    // The bus is required, so it is taken by reference and there is no unset state to test before
    // firing.
    explicit ModificationAnalyticsEvents(engine::di::SignalBus& signalBus) : signalBus(signalBus) {}
    void SendFirstTechEvent(const std::string& techId) override;
    void SendFirstBuildEvent(const std::string& buildingId) override;

private:
    // Not owned; the bus must outlive this object.
    engine::di::SignalBus& signalBus;
};

}  // namespace Game
