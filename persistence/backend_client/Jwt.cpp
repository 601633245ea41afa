/*
 * Decodes a token's payload segment and flattens its claims into a map of text. The constructor
 * does all the work in stages, base64url, JSON, object, then claims, and the first failure sets
 * error_ and stops. Later lookups only read the finished map.
 */
#include "persistence/backend_client/Jwt.h"

#include <cmath>

#include "engine/crypto/Base64.h"
#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel::Helper {
namespace {

// A whole float below 1e15 prints without a fraction, so 1.7e9 gives "1700000000", while 2.5 stays
// "2.5". The bound also keeps the cast within int64.
std::string numberText(const JsonForm::Json& value) {
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    double v = value.get<double>();
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
    return value.dump();
}

}  // namespace

Jwt::Jwt(std::string_view jwtToken) {
    std::string_view payload = jwtToken;
    // "a.b.c" has dots at 1 and 3, so substr(2, 1) takes "b". With one dot the rest is used, with
    // none the whole text.
    if (auto first = jwtToken.find('.'); first != std::string_view::npos) {
        auto second = jwtToken.find('.', first + 1);
        payload = jwtToken.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    }
    auto bytes = engine::Base64::DecodeUrl(payload);
    if (!bytes) {
        error_ = "The token payload is not base64url text";
        return;
    }
    JsonForm::Json json;
    if (auto error = JsonForm::Parse(engine::ToText(*bytes), json)) {
        error_ = "The token payload is not JSON: " + *error;
        return;
    }
    if (!json.is_object()) {
        error_ = std::string("The token payload is a JSON ") + JsonForm::KindName(json) + ", not an object";
        return;
    }
    // Claims are gathered locally and moved in at the end, so one array or object claim refuses
    // the payload and leaves dictionary_ empty.
    std::map<std::string, std::string, std::less<>> claims;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto& value = it.value();
        if (value.is_string()) {
            claims[it.key()] = value.get<std::string>();
        } else if (value.is_number()) {
            claims[it.key()] = numberText(value);
        } else if (value.is_boolean()) {
            claims[it.key()] = value.get<bool>() ? "True" : "False";
        } else if (value.is_null()) {
            claims[it.key()] = "";
        } else {
            error_ = "The token claim \"" + it.key() + "\" is a JSON " + JsonForm::KindName(value);
            return;
        }
    }
    dictionary_ = std::move(claims);
}

// Never inserts, unlike the map's own operator[]. A null claim gives "", a missing one the
// PropertyNotFound text.
std::string Jwt::operator[](std::string_view claim) const {
    auto it = dictionary_.find(claim);
    return it == dictionary_.end() ? std::string(PropertyNotFound) : it->second;
}

}  // namespace TesselClientApi::Nimbrel::Helper
