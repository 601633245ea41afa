#pragma once

#include "engine/rx/Subscription.h"
#include "persistence/network/AbstractSocial.h"

namespace engine::di {
class SignalBus;
}
namespace Config {
class DummyAuthSettings;
}

namespace Services::Authentication {

// A provider for development: signs in as the platform's player after 3 s.
class DummyAuth final : public AbstractSocial, public IAuthProvider {
public:
    static constexpr double LoginDelaySeconds = 3.0;

    DummyAuth(engine::di::SignalBus& signalBus, const Config::DummyAuthSettings& settings,
              engine::sdk::IPlatformGameServices* platform = nullptr);
    ~DummyAuth() override;

    // The configured token text; it never travels and is never logged.
    std::string Token() const override;
    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::dummy; }
    const std::optional<SocialUser>& User() const override { return user; }
    void Initialize() override {}
    void LogIn(LogInCallback callback) override;
    void LogOut() override {}

private:
    engine::di::SignalBus& signalBus;
    const Config::DummyAuthSettings& settings;
    engine::Subscription loginDelay;
};

}  // namespace Services::Authentication
