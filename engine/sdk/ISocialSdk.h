#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

struct SocialLoginResult {
    bool Cancelled = false;
    std::string Error;  // empty: no error
    std::string UserId;
    std::string AccessToken;  // a credential: never logged
    std::vector<std::string> GrantedPermissions;
};

// A social network's SDK as its login and app events need it. Answers come
// on the main thread.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual void Init(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> done) = 0;
    virtual void LogOut() = 0;
};

// The desktop has no social network: it initialises, and every login ends
// in an error.
class LocalSocialSdk final : public ISocialSdk {
public:
    void Init(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return false; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    void LogOut() override {}

private:
    bool initialized = false;
};

}  // namespace engine::sdk
