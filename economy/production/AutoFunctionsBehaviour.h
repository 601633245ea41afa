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

    // Per owned-effect row id: its results at the last tick, times the count owned.
    std::unordered_map<std::string, std::shared_ptr<EffectResults>> _effectResultsForLastStep;
    EffectResults _lastStepResults;
    bool hasStepped = false;

    engine::Handle<Timer> hookedTimer;
    TimerEvent::Handle tickHandle = TimerEvent::NoHandle;
    TimerEvent::Handle firstLaunchHandle = TimerEvent::NoHandle;
    bool initialized = false;
    bool boundToBridge = false;
};
