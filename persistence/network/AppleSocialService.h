/*
 * Declares a sign-in provider that leans on a platform player object and an achievements handler,
 * both passed in by reference.
 */
#pragma once

#include <string>

#include "persistence/network/AbstractSocial.h"

namespace engine::di {
class SignalBus;
}
namespace engine::sdk {
class IPlatformLocalPlayer;
}

namespace Services::Authentication {

class IAchievementsHandler;

// Sign-in through a phone platform's own game centre. Not bound on this build.
class AppleSocialService final : public AbstractSocial {
public:
    AppleSocialService(IAchievementsHandler& achievementsHandler, engine::di::SignalBus& signalBus,
                       engine::sdk::IPlatformLocalPlayer& localPlayer);

    // The method hides the enum of the same name, hence the qualified return type; before "::" a
    // function name is ignored, so the body still finds the enum.
    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::apple; }
    void Initialize() override {}
    void LogIn(LogInCallback callback) override;
    void LogOut() override;

private:
    // Held by reference and not owned: the objects passed in must outlive this service.
    IAchievementsHandler& achievementsHandler;
    engine::di::SignalBus& signalBus;
    engine::sdk::IPlatformLocalPlayer& localPlayer;
};

}  // namespace Services::Authentication
