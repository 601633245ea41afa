#pragma once

// Marks a game rule: a service the container builds at start that reacts to
// signals and requests.
class IGameRule {
public:
    virtual ~IGameRule() = default;
};
