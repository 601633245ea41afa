#pragma once

#include <cstdint>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "framework/time/TimeData.h"

// The fixed-step clock of the game rules. From the start-of-game signal on it
// fires GameSignals::TimeTick every 0.05 s of game time, always with the fixed
// step as its delta, and GameSignals::SecondPassed once per counted second.
// Bound as one non-lazy service; the installer sends StartGameSignal to
// OnGameStarted. Main thread only.
class TimeService {
public:
    using TimeData = ::TimeData;

    static constexpr float DefaultTickTime = 0.05f;

    // The step is fixed in play; another one is for tests.
    explicit TimeService(float tickTime = DefaultTickTime);
    ~TimeService();
    TimeService(const TimeService&) = delete;
    TimeService& operator=(const TimeService&) = delete;

    void Construct(engine::di::SignalBus& signalBus);
    // Subscribes the pause, unpause and skip requests.
    void Initialize();
    // (Re)starts the repeating step; a second start replaces the first.
    void OnGameStarted();
    void UpdateTime(float deltaTime);
    // One step of the fixed tick time.
    void OnUpdate();
    // Game time skipped at once: one TimeTick carrying the whole amount.
    // Negative amounts are refused.
    void AddSeconds(int seconds);
    void SetTotalGameTime(int64_t totalTime);
    void Dispose();

    // Whole game seconds counted.
    int64_t TotalTime() const { return totalTime; }
    float OfflineSeconds() const { return static_cast<float>(offlineSeconds); }
    bool IsPaused() const { return isPaused; }

private:
    void FireSecondPassed();
    void FireTimeTick();

    int64_t totalTime = 0;
    engine::di::SignalBus* signalBus = nullptr;
    const float tickTime;
    int32_t offlineSeconds = 0;
    TimeData timeData;
    float secondsPassed = 0;
    bool isPaused = false;
    engine::Subscription updateStream;
    std::vector<engine::di::SignalSubscription> requestSubscriptions;
};
