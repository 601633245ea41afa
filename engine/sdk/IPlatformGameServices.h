#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::sdk {

// The signed-in player of the platform's game services.
struct PlatformUser {
    std::string Id;
    std::string UserName;
    // Credentials: kept in memory, never logged.
    std::string IdToken;
    std::string ServerAuthCode;
};

struct PlatformGameServicesConfig {
    bool RequestServerAuthCode = false;
    bool ForceRefresh = false;
    bool RequestIdToken = false;
};

// The platform's game-services client as the login uses it. Answers come on
// the main thread.
class IPlatformGameServices {
public:
    using AuthenticateCallback = std::function<void(bool success, const std::string& message)>;

    virtual ~IPlatformGameServices() = default;

    virtual void Initialize(const PlatformGameServicesConfig& config) = 0;
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    virtual bool DebugLogEnabled() const = 0;
    virtual void Activate() = 0;

    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Nothing when no one is signed in.
    virtual std::optional<PlatformUser> LocalUser() const = 0;
    // The empty text when the platform has none yet.
    virtual std::string GetServerAuthCode() const = 0;
    // Asks for another code without signing in again.
    virtual void RequestServerAuthCode(bool forceRefresh, std::function<void(const std::string& code)> callback) = 0;
    virtual void SignOut() = 0;
};

}  // namespace engine::sdk
