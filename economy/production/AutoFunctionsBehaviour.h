#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/inventory/InventoryBridgeServices.h"
#include "engine/core/Handle.h"
#include "framework/effects/EffectResults.h"
#include "framework/singletons/TesselSingleton.h"
#include "framework/time/Timer.h"
#include "framework/time/TimerEvent.h"

class Effect;
class KeeperItem;
class Modification;
class Resource;
class TimerEventArgs;

// The production engine. On every Timer tick it sums the effects of every
// active owned modification times the number owned, folds in the global
// bonus and the consumption, and adds half the rate times the elapsed time
// to the inventory; the catch-up tick after a pause goes the same way. It
// switches consumers off when an input runs dry and jobs back on when their
// inputs return. Main thread only.
class AutoFunctionsBehaviour : public TesselSingleton<AutoFunctionsBehaviour>, public IInventoryProduction {
public:
    // Rates are per second at full speed; a tick applies this share of them.
    static constexpr float TickFactor = 0.5f;

    AutoFunctionsBehaviour();
    ~AutoFunctionsBehaviour() override;

    // Hooks the ticks and the first-launch event of the timer, and offers the
    // last results to the inventory. Once; a second call changes nothing.
    void Init();
    void Init(Timer& timer);

    // One production tick; args.DeltaTime is the elapsed real time in seconds.
    void RawResourcesAddingTimer(const TimerEventArgs& args);
    // The starting resources of a new profile.
    void AddFirstResources(const TimerEventArgs& args);

    // The steps of a tick.
    void CalcEffectResults(float deltaTime);
    void UpdateInventory(float deltaTime);
    void UpdateDeactivation();
    void CheckCitizensActivation();

    // After the global bonus and consumption; empty before the first tick.
    const EffectResults& getLastStepResults() const { return _lastStepResults; }
    // IInventoryProduction: null before the first tick.
    const EffectResults* LastStepResults() override { return hasStepped ? &_lastStepResults : nullptr; }

    // "Raw" resources the player can store.
    std::vector<std::shared_ptr<Resource>> GetAvailableRawResources() const;
    // Whole seconds until every available raw resource is full at the full
    // rate of the last tick; 0 before the first tick.
    int64_t CountTimeToFullRawResources() const;
    static bool IsThatBoostActivated(const Modification& row);

protected:
    void OnDestroy() override;

private:
    void unhook();

    // The results of one pair of the buffer at the last tick, times the count
    // owned. Kept from tick to tick and refilled in place, so a tick makes no
    // new objects per owned row while the buffer stays the same.
    struct StepSlot {
        std::shared_ptr<KeeperItem> RowItem;
        const Modification* Row = nullptr;
        EffectResults Results;
        bool HasResults = false;
        // The row's activation effects, as the effect table gave them for
        // EffectsId at its revision EffectsVersion.
        const std::vector<std::shared_ptr<Effect>>* Effects = nullptr;
        std::string EffectsId;
        uint64_t EffectsVersion = 0;
        // The first and the next slot of the same row id, and (on the first)
        // the last one of them with results: as with results kept by id, a
        // later pair of an id speaks for all of that id.
        std::size_t FirstOfSameId = 0;
        std::size_t NextOfSameId = 0;
        std::size_t ResultsOfId = 0;
    };
    // Follows the buffer of this version; rebuilt when the buffer changes.
    void followBuffer();
    // The stored results of row at position i of the live buffer, or null.
    const EffectResults* storedResults(std::size_t i, const KeeperItem* rowItem, const Modification& row) const;
    void resolveResultsOfId();

    std::vector<StepSlot> stepSlots;
    uint64_t stepSlotsVersion = 0;
    bool stepSlotsBuilt = false;
    std::unordered_map<std::string, std::size_t> firstSlotOfId;
    // The job rows in table order, as the modification table held them at its
    // revision jobsVersion.
    std::vector<std::shared_ptr<Modification>> jobs;
    uint64_t jobsVersion = 0;
    bool jobsRead = false;
    EffectResults _lastStepResults;
    bool hasStepped = false;

    engine::Handle<Timer> hookedTimer;
    TimerEvent::Handle tickHandle = TimerEvent::NoHandle;
    TimerEvent::Handle firstLaunchHandle = TimerEvent::NoHandle;
    bool initialized = false;
    bool boundToBridge = false;
};
