/*
 * Sets up the anonymous user, with a fixed id and an empty token, as soon as the provider is
 * constructed.
 */
#include "persistence/network/AnonymousAuth.h"

namespace Services::Authentication {

AnonymousAuth::AnonymousAuth() {
    user = SocialUser("0", TokenData{TokenType::oauthToken, ""}, "anonymous");
    LogInfo("AnonymousAuth", "Initialized!");
}

}  // namespace Services::Authentication
