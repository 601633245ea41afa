#pragma once

#include <optional>
#include <string>

#include "persistence/network/ISocialGameService.h"

namespace engine::sdk {
class IPlatformGameServices;
}

namespace Services::Authentication {

// The common part of the providers: a user is made from the platform's
// signed-in player.
class AbstractSocial : public ISocialGameService {
public:
    explicit AbstractSocial(engine::sdk::IPlatformGameServices* platform = nullptr) : platform(platform) {}

    std::string Token() const override { return ""; }
    const std::optional<SocialUser>& User() const override { return user; }

protected:
    // The id is the platform's signed-in player's (empty when none).
    virtual SocialUser CreateUser(TokenType tokenType, const std::string& token, const std::string& name);
    // "[Provider]-> text"
    void LogInfo(const std::string& providerName, const std::string& text) const;
    engine::sdk::IPlatformGameServices* Platform() const { return platform; }

    std::optional<SocialUser> user;

private:
    engine::sdk::IPlatformGameServices* platform = nullptr;
};

}  // namespace Services::Authentication
