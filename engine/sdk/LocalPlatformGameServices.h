#pragma once

#include <optional>
#include <string>

#include "engine/sdk/IPlatformGameServices.h"

namespace engine::sdk {

// The desktop has no platform game services: nobody is signed in unless a
// user is set. Answers are posted to the main thread, as a platform would.
class LocalPlatformGameServices final : public IPlatformGameServices {
public:
    void Initialize(const PlatformGameServicesConfig& config) override;
    void SetDebugLogEnabled(bool enabled) override { debugLog = enabled; }
    bool DebugLogEnabled() const override { return debugLog; }
    void Activate() override { active = true; }

    void Authenticate(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return authenticated; }
    std::optional<PlatformUser> LocalUser() const override;
    std::string GetServerAuthCode() const override;
    void RequestServerAuthCode(bool forceRefresh, std::function<void(const std::string& code)> callback) override;
    void SignOut() override { authenticated = false; }

    // The player a sign-in on this machine gets; nothing: sign-in fails.
    void SetAvailableUser(std::optional<PlatformUser> user) { availableUser = std::move(user); }
    bool IsActive() const { return active; }
    const PlatformGameServicesConfig& Config() const { return config; }

private:
    PlatformGameServicesConfig config;
    std::optional<PlatformUser> availableUser;
    bool debugLog = false;
    bool active = false;
    bool authenticated = false;
};

}  // namespace engine::sdk
