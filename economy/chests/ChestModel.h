/*
 * Keeps the settings of one chest next to its two running timers and its shown flag. The timers
 * and the flag don't drive each other: the caller counts down, compares with zero and then sets
 * the state. The life time and the flag can be observed, the appearing time only read.
 */
#pragma once

#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "framework/config/ChestSettingsRegistry.h"

// One chest kind on the home screen: hidden while its appearing time runs
// down, shown while its life time runs down.
class ChestModel {
public:
    explicit ChestModel(const Data::ChestSettings& settings);
    // Not copyable, so everyone holding a pointer to a chest sees the same timers and state.
    ChestModel(const ChestModel&) = delete;
    ChestModel& operator=(const ChestModel&) = delete;

    // Ignored for a chest that is never shown.
    void SetState(bool newState);
    void SetLifeTime() { _currentLifeTimeInSeconds.SetValue(LifeTimeInSeconds); }
    void SetAppearingTimer(float seconds) { _currentAppearingTimeInSeconds.SetValue(seconds); }
    bool GetState() const { return _isActive.Value(); }
    float GetCurrentAppearingTime() const { return _currentAppearingTimeInSeconds.Value(); }
    float GetCurrentLifeTime() const { return _currentLifeTimeInSeconds.Value(); }
    engine::Observable<float> GetCurrentTimeAsObservable() const { return _currentLifeTimeInSeconds.AsObservable(); }
    engine::Observable<bool> GetStateAsObservable() const { return _isActive.AsObservable(); }
    // Nothing clamps at zero: 0.05 less a tick of 0.1 leaves -0.05, so callers test for <= 0.
    void UpdateCurrentAppearingTimer(float dt) { SetAppearingTimer(GetCurrentAppearingTime() - dt); }
    void UpdateCurrentLifeTime(float dt) { _currentLifeTimeInSeconds.SetValue(GetCurrentLifeTime() - dt); }

    const float AppearingTimeInSeconds;
    const float LifeTimeInSeconds;
    const std::vector<Data::ChestData> ChestData;
    const std::vector<Data::ChestReward> ChestReward;
    const ChestTypes ChestType;
    const bool DontShowChest;

private:
    engine::ReactiveProperty<float> _currentAppearingTimeInSeconds{0.0f};
    engine::ReactiveProperty<float> _currentLifeTimeInSeconds{0.0f};
    engine::ReactiveProperty<bool> _isActive{false};
};
