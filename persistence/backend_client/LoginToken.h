#pragma once

#include <map>
#include <string>

#include "engine/core/DateTime.h"

namespace TesselClientApi::Nimbrel {

// A login's token and the claims the game reads from it. A payload that cannot
// be read leaves the failure's message in the id claims, the minimum date as
// the expiry, no fields and the role "Player".
struct LoginToken {
    std::string Json;
    std::string JwtToken;
    std::string Role;       // claim "role"
    std::string AccountId;  // claim "nameid"
    std::string SessionId;  // claim "sessionId"
    std::string Issuer;     // claim "iss"
    std::string Audience;   // claim "aud"
    engine::DateTime Expiration;  // claim "exp", local time
    std::map<std::string, std::string, std::less<>> TokenFields;

    LoginToken() : LoginToken("", "") {}
    LoginToken(std::string json, std::string token);
};

}  // namespace TesselClientApi::Nimbrel
