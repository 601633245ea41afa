#pragma once

#include "engine/core/Lifetime.h"
#include "framework/time/IGameRule.h"
#include "framework/time/IGameTickRule.h"

namespace engine::di {
class SignalBus;
}

// Base of the rules that run on GameSignals::TimeTick. Bound as a non-lazy
// rule, the container injects it through Construct, which subscribes it to the
// tick; a rule with a Construct of its own calls BindToTick from it. The
// subscription ends when the container disposes the rule.
class BaseGameTickRule : public IGameTickRule, public IGameRule, public engine::ILifetimeOwner {
public:
    ~BaseGameTickRule() override = default;

    // The delta of the current tick, in seconds.
    float DeltaTime() const { return deltaTime; }

    void Construct(engine::di::SignalBus& signalBus) { BindToTick(signalBus); }
    void BindToTick(engine::di::SignalBus& signalBus);

    // Stores the delta, then runs the rule's tick.
    void GameTick(float deltaTime) override;
    // Derived rules subscribe their own signals here.
    virtual void Initialize() {}

    engine::Lifetime& GetLifetime() override { return lifetime; }

protected:
    BaseGameTickRule() = default;
    virtual void GameTick() = 0;

private:
    float deltaTime = 0;
    engine::Lifetime lifetime;
};
