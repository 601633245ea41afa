/*
 * Supplies what the sign-in providers share: making a user from the platform's player, and log
 * lines with a provider prefix.
 */
#include "persistence/network/AbstractSocial.h"

#include "engine/core/Debug.h"
#include "engine/sdk/IPlatformGameServices.h"

namespace Services::Authentication {

const char* ToString(TokenType type) { return type == TokenType::idToken ? "idToken" : "oauthToken"; }

SocialUser AbstractSocial::CreateUser(TokenType tokenType, const std::string& token, const std::string& name) {
    // Stays empty both without a platform and when the platform has no signed-in player; the token
    // and name are still passed on.
    std::string id;
    if (platform) {
        if (const auto local = platform->LocalUser()) id = local->Id;
    }
    return SocialUser(id, TokenData{tokenType, token}, name);
}

void AbstractSocial::LogInfo(const std::string& providerName, const std::string& text) const {
    engine::Debug::Log("[" + providerName + "]-> " + text);
}

}  // namespace Services::Authentication
