#pragma once

#include <optional>
#include <string>

#include "persistence/network/ISocialGameService.h"

namespace Services::Authentication {

class IAchievementsHandler;

// The desktop's sign-in: there is no platform account, so signing in always
// succeeds and nobody is named.
class StandAloneSocialService final : public ISocialGameService {
public:
    explicit StandAloneSocialService(IAchievementsHandler& achievementsHandler)
        : achievementsHandler(achievementsHandler) {}

    std::string Token() const override { return ""; }
    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::standalone; }
    const std::optional<SocialUser>& User() const override { return user; }
    void Initialize() override;
    void LogIn(LogInCallback callback) override;
    void LogOut() override;

private:
    void LogInfo(const std::string& text) const;

    IAchievementsHandler& achievementsHandler;
    std::optional<SocialUser> user;
    bool initialized = false;
};

}  // namespace Services::Authentication
