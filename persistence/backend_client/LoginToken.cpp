/*
 * Fills a login record once, in its constructor, by reading the token through Jwt and copying out
 * the claims. The json text is stored without being parsed.
 */
#include "persistence/backend_client/LoginToken.h"

#include <charconv>

#include "persistence/backend_client/DateTimeExtension.h"
#include "persistence/backend_client/Jwt.h"

namespace TesselClientApi::Nimbrel {

LoginToken::LoginToken(std::string json, std::string token) : Json(std::move(json)), JwtToken(std::move(token)) {
    Helper::Jwt jwt(JwtToken);
    if (!jwt.IsValid()) {
        AccountId = SessionId = Issuer = Audience = jwt.Error();
        Expiration = engine::DateTime::MinValue();
        Role = "Player";
        return;
    }
    AccountId = jwt["nameid"];
    SessionId = jwt["sessionId"];
    Issuer = jwt["iss"];
    Audience = jwt["aud"];
    Role = jwt["role"];
    Expiration = engine::DateTime::MinValue();
    // Searched in the map because operator[] would return its "not found" text for a missing
    // claim.
    if (auto it = jwt.GetValues().find("exp"); it != jwt.GetValues().end()) {
        const std::string& text = it->second;
        double seconds = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must be a number; otherwise Expiration stays at the minimum and
        // InitServices treats the login as expired.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size())
            Expiration = Helper::DateTimeExtension::UnixTimeStampToDateTime(seconds);
    }
    TokenFields = jwt.GetValues();
}

}  // namespace TesselClientApi::Nimbrel
