/*
 * Builds the signed-in user's context from a login token, deriving the role from the token's
 * claim.
 */
#include "persistence/backend_client/UserContext.h"

namespace TesselClientApi::Nimbrel::Accounts {

// Role is computed from the member LoginToken, not the moved-from parameter, and relies on
// LoginToken being declared before Role.
UserContext::UserContext(Nimbrel::LoginToken loginToken, std::string json,
                         std::optional<Accounts::AppInfo> appVersion)
    : LoginToken(std::move(loginToken)),
      Json(std::move(json)),
      Role(LoginToken.Role == "Tester" ? Accounts::Role::Tester : Accounts::Role::Player),
      AppInfo(appVersion) {}

}  // namespace TesselClientApi::Nimbrel::Accounts
