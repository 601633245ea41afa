/*
 * Signs in exactly when a user is available. The state changes during the call and just the
 * callback is posted, so LocalUser answers correctly straight after Authenticate.
 */
#include "engine/sdk/LocalPlatformGameServices.h"

#include <utility>

#include "engine/core/Threads.h"

namespace engine::sdk {

void LocalPlatformGameServices::Initialize(const PlatformGameServicesConfig& newConfig) { config = newConfig; }

void LocalPlatformGameServices::Authenticate(AuthenticateCallback callback) {
    const bool success = availableUser.has_value();
    authenticated = success;
    if (!callback) return;
    MainThread::Post([callback = std::move(callback), success] {
        callback(success, success ? "" : "not signed in");
    });
}

std::optional<PlatformUser> LocalPlatformGameServices::LocalUser() const {
    // Signing out clears the flag but keeps availableUser, so the flag decides here and a later
    // Authenticate succeeds again.
    if (!authenticated) return std::nullopt;
    return availableUser;
}

std::string LocalPlatformGameServices::GetServerAuthCode() const {
    if (!authenticated || !availableUser) return "";
    return availableUser->ServerAuthCode;
}

void LocalPlatformGameServices::RequestServerAuthCode(bool /*forceRefresh*/,
                                                     std::function<void(const std::string& code)> callback) {
    if (!callback) return;
    // Read now, so signing out before the callback runs does not change the code it gets.
    std::string code = GetServerAuthCode();
    MainThread::Post([callback = std::move(callback), code = std::move(code)] { callback(code); });
}

}  // namespace engine::sdk
