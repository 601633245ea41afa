/*
 * Turns a repeating interval into game time. Each step goes through UpdateTime, which gathers
 * seconds and fires the signals, while a skip request goes through AddSeconds and does so in one
 * jump. Construct must supply the bus before Initialize, which otherwise subscribes nothing. The
 * pause flag holds back steps but not skips.
 */
#include "framework/time/TimeService.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "framework/log/Log.h"
#include "framework/signals/GameSignals.h"

namespace {
// The clock's second.
constexpr float DefaultPassedTime = 1.0f;
constexpr float ZeroTolerance = 1e-6f;
}  // namespace

TimeService::TimeService(float tickTime) : tickTime(tickTime) {}

TimeService::~TimeService() { Dispose(); }

void TimeService::Construct(engine::di::SignalBus& signalBus) { this->signalBus = &signalBus; }

void TimeService::Initialize() {
    if (std::fabs(tickTime) < ZeroTolerance) {
        engine::Debug::LogError("[TimeService] tick time is zero");
        return;
    }
    if (!signalBus) return;
    requestSubscriptions.push_back(signalBus->Subscribe<GameSignals::PauseTimeRequest>([this] { isPaused = true; }));
    requestSubscriptions.push_back(signalBus->Subscribe<GameSignals::UnpauseTimeRequest>([this] { isPaused = false; }));
    requestSubscriptions.push_back(signalBus->Subscribe<GameSignals::SkipTimeRequest>(
        [this](const GameSignals::SkipTimeRequest& request) { AddSeconds(request.SkipSecondsAmount); }));
}

void TimeService::OnGameStarted() {
    updateStream.Dispose();
    updateStream = engine::rx::Interval(tickTime).Subscribe([this](int64_t) { UpdateTime(tickTime); });
}

void TimeService::UpdateTime(float deltaTime) {
    // The partial second is kept during a pause, so counting resumes where it stopped.
    if (isPaused) return;
    secondsPassed += deltaTime;
    timeData.DeltaTime = deltaTime;
    // With a step of 0.4 the third update reaches 1.2 and counts one second. A single step of 2.5
    // also counts just one.
    if (secondsPassed >= DefaultPassedTime) {
        // Fired before the total grows, so SecondPassed handlers read the old TotalTime() and
        // TimeTick handlers the new one.
        FireSecondPassed();
        // The remainder is dropped: a counted second always restarts from 0.
        secondsPassed = 0;
        totalTime += static_cast<int64_t>(DefaultPassedTime);
    }
    FireTimeTick();
}

void TimeService::OnUpdate() { UpdateTime(tickTime); }

void TimeService::AddSeconds(int seconds) {
    if (seconds < 0) {
        engine::Debug::LogWarning("[TimeService] refused to skip a negative time: " + std::to_string(seconds) + " s");
        return;
    }
    engine::Debug::Log("AddSec");
    timeData.DeltaTime = static_cast<float>(seconds);
    // A skip of 90 fires one SecondPassed, then adds 90 to the total. A skip of 0 leaves the
    // partial second alone and fires only a TimeTick.
    if (static_cast<float>(seconds) >= DefaultPassedTime) {
        FireSecondPassed();
        secondsPassed = 0;
    }
    totalTime += seconds;
    FireTimeTick();
    Utils::Log()
        .Offline()
        .Custom("added " + std::to_string(seconds) + " seconds, TotalTime: " + std::to_string(totalTime))
        .PrintLog();
}

void TimeService::SetTotalGameTime(int64_t totalTime) { this->totalTime = totalTime; }

void TimeService::Dispose() {
    updateStream.Dispose();
    // The handlers capture this, so they must be gone before the object is.
    for (const auto& subscription : requestSubscriptions) subscription.Unsubscribe();
    requestSubscriptions.clear();
}

void TimeService::FireSecondPassed() {
    if (signalBus) signalBus->Fire(GameSignals::SecondPassed{});
}

void TimeService::FireTimeTick() {
    if (signalBus) signalBus->Fire(GameSignals::TimeTick(&timeData));
}
