#pragma once

#include <functional>

namespace engine::sdk {

// A social network's own login (its SDK), as the pre-game scene offers it.
class ISocialNetworkLogin {
public:
    virtual ~ISocialNetworkLogin() = default;
    // Answers once, on the main thread.
    virtual void LogIn(std::function<void(bool success)> callback) = 0;
};

// A desktop has no social network SDK: the login is declined.
class LocalSocialNetworkLogin final : public ISocialNetworkLogin {
public:
    void LogIn(std::function<void(bool success)> callback) override;
};

}  // namespace engine::sdk
