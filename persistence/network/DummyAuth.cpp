/*
 * Imitates a slow sign-in: LogIn starts a timer, and its tick reads the platform's player, sets
 * the user and answers true.
 */
#include "persistence/network/DummyAuth.h"

#include "engine/rx/Rx.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "persistence/network/DummyAuthSettings.h"

namespace Services::Authentication {

DummyAuth::DummyAuth(engine::di::SignalBus& signalBus, const Config::DummyAuthSettings& settings,
                     engine::sdk::IPlatformGameServices* platform)
    : AbstractSocial(platform), signalBus(signalBus), settings(settings) {}

// The tick captures this, so a pending timer must end with the object.
DummyAuth::~DummyAuth() { loginDelay.Dispose(); }

std::string DummyAuth::Token() const { return settings.Token(); }

void DummyAuth::LogIn(LogInCallback callback) {
    // A second LogIn within the delay replaces the first, whose callback is then not called.
    loginDelay.Dispose();
    loginDelay = engine::rx::Timer(LoginDelaySeconds).Subscribe([this, callback = std::move(callback)](int64_t) {
        std::string name;
        // Without a platform or a local player the login still succeeds, with an empty name.
        if (Platform()) {
            if (const auto local = Platform()->LocalUser()) name = local->UserName;
        }
        LogInfo("DummyAuth", std::string(ToString(TokenType::idToken)) + " :  : " + name);
        // The user carries no token: the configured one stays here.
        user = CreateUser(TokenType::idToken, "", name);
        if (callback) callback(true);
    });
}

}  // namespace Services::Authentication
