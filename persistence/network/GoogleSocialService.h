/*
 * Holds what a platform sign-in leaves behind: LogIn fills the two credentials and the inherited
 * user, and the getters read them. The credentials are empty until a login succeeds.
 */
#pragma once

#include <string>

#include "persistence/network/AbstractSocial.h"

namespace Services::Authentication {

class IAchievementsHandler;

// Sign-in through the platform's game services.
class GoogleSocialService final : public AbstractSocial {
public:
    GoogleSocialService(IAchievementsHandler& achievementsHandler, engine::sdk::IPlatformGameServices& platform);

    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::google; }
    void Initialize() override;
    void LogIn(LogInCallback callback) override;
    void LogOut() override;

    // Credentials: kept in memory only.
    const std::string& ServerAuthCode() const { return serverAuthCode; }
    const std::string& IdToken() const { return idToken; }

private:
    // Both references are borrowed, so the handler and the platform must outlive this service.
    IAchievementsHandler& achievementsHandler;
    engine::sdk::IPlatformGameServices& platform;
    std::string serverAuthCode;
    std::string idToken;
    // Makes repeated Initialize calls harmless.
    bool initialized = false;
};

}  // namespace Services::Authentication
