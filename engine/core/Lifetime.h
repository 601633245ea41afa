#pragma once

#include <functional>
#include <vector>

namespace engine {

// Things to undo when an owner ends: a component destroyed, a service disposed.
// Subscriptions tie themselves to a Lifetime with AddTo; End runs the actions
// newest first, once.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { End(); }

    // An action added to an ended lifetime runs at once.
    void Add(std::function<void()> onEnd);
    void End();
    bool Ended() const { return ended_; }

private:
    std::vector<std::function<void()>> actions_;
    bool ended_ = false;
};

// Something with a lifetime other objects can bind to (components, services).
class ILifetimeOwner {
public:
    virtual ~ILifetimeOwner() = default;
    virtual Lifetime& GetLifetime() = 0;
};

}  // namespace engine
