#pragma once

// A rule driven by the fixed 0.05 s game tick.
class IGameTickRule {
public:
    virtual ~IGameTickRule() = default;
    virtual void GameTick(float deltaTime) = 0;
};
