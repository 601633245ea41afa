#pragma once

#include <optional>
#include <string>

#include "persistence/backend_client/DeviceLoginModel.h"
#include "persistence/backend_client/LoginToken.h"

namespace TesselClientApi::Nimbrel::Accounts {

struct UserContext {
    Nimbrel::LoginToken LoginToken;
    std::string Json;
    Accounts::Role Role = Accounts::Role::Player;
    std::optional<Accounts::AppInfo> AppInfo;

    UserContext() = default;
    // Tester only for the role claim "Tester" exactly; anything else, a
    // missing claim included, is a player.
    UserContext(Nimbrel::LoginToken loginToken, std::string json, std::optional<Accounts::AppInfo> appVersion);
};

}  // namespace TesselClientApi::Nimbrel::Accounts
