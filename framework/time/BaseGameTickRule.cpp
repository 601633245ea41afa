/*
 * Drives a rule from the tick signal or from a direct call. Both paths store the delta before the
 * derived GameTick() runs, so DeltaTime() is current inside it.
 */
#include "framework/time/BaseGameTickRule.h"

#include "engine/di/SignalBus.h"
#include "framework/signals/GameSignals.h"
#include "framework/time/TimeData.h"

void BaseGameTickRule::BindToTick(engine::di::SignalBus& signalBus) {
    signalBus
        .Subscribe<GameSignals::TimeTick>([this](const GameSignals::TimeTick& tick) {
            deltaTime = tick.TimeData ? tick.TimeData->DeltaTime : 0.0f;
            GameTick();
        })
        .AddTo(*this);
}

void BaseGameTickRule::GameTick(float deltaTime) {
    this->deltaTime = deltaTime;
    GameTick();
}
