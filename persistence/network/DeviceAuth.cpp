/*
 * Fills the user at construction from the device identifier, so User() has a value before any
 * LogIn.
 */
#include "persistence/network/DeviceAuth.h"

#include "persistence/network/AuthHelper.h"

namespace Services::Authentication {

DeviceAuth::DeviceAuth() {
    user = SocialUser(Utils::AuthHelper::DeviceId(), TokenData{TokenType::oauthToken, ""}, "anonymousByDevice");
    LogInfo("DeviceAuth", "Initialized!");
}

}  // namespace Services::Authentication
