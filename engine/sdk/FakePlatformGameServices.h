/*
 * Answers sign-in calls for tests from public fields that the test fills beforehand. Authenticate
 * and SignInNow turn those fields into one signed-in flag, which LocalUser and GetServerAuthCode
 * check before giving anything out, while counters record the calls made.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/sdk/IPlatformGameServices.h"

namespace engine::sdk {

// For tests: answers at once, on the calling thread, and remembers what was asked.
class FakePlatformGameServices final : public IPlatformGameServices {
public:
    void Initialize(const PlatformGameServicesConfig& newConfig) override {
        config = newConfig;
        ++InitializeCalls;
    }
    void SetDebugLogEnabled(bool enabled) override { debugLog = enabled; }
    bool DebugLogEnabled() const override { return debugLog; }
    void Activate() override { Active = true; }

    void Authenticate(AuthenticateCallback callback) override {
        ++AuthenticateCalls;
        // A set FailWith, even an empty text, beats a present User. The flag is stored before the
        // callback runs, so the callback can already query it. With neither field set the answer
        // is false and "not signed in".
        authenticated = User.has_value() && !FailWith;
        if (callback) callback(authenticated, FailWith.value_or(User ? "" : "not signed in"));
    }
    bool IsAuthenticated() const override { return authenticated; }
    std::optional<PlatformUser> LocalUser() const override {
        return authenticated ? User : std::nullopt;
    }
    // User is checked too, because a test can clear that public field while signed in.
    std::string GetServerAuthCode() const override { return authenticated && User ? User->ServerAuthCode : ""; }
    // Answers even when signed out, and leaves the code inside User unchanged.
    void RequestServerAuthCode(bool, std::function<void(const std::string&)> callback) override {
        ++CodeRequests;
        if (callback) callback(LaterServerAuthCode);
    }
    void SignOut() override {
        authenticated = false;
        ++SignOutCalls;
    }

    // Signs the user in without a call (a platform that remembers its player).
    void SignInNow() { authenticated = User.has_value(); }
    const PlatformGameServicesConfig& Config() const { return config; }

    std::optional<PlatformUser> User;
    std::optional<std::string> FailWith;
    std::string LaterServerAuthCode;
    bool Active = false;
    int InitializeCalls = 0;
    int AuthenticateCalls = 0;
    int CodeRequests = 0;
    int SignOutCalls = 0;

private:
    PlatformGameServicesConfig config;
    bool debugLog = false;
    bool authenticated = false;
};

}  // namespace engine::sdk
