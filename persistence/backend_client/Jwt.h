#pragma once

#include <map>
#include <string>
#include <string_view>

namespace TesselClientApi::Nimbrel::Helper {

// The claims of a signed web token's payload, read but not verified: judging
// the token is the server's business.
class Jwt {
public:
    static constexpr const char* PropertyNotFound = "Property not found";

    explicit Jwt(std::string_view jwtToken);

    // The claim's text, or "Property not found".
    std::string operator[](std::string_view claim) const;
    const std::map<std::string, std::string, std::less<>>& GetValues() const { return dictionary_; }

    // False when the payload could not be read; Error then says why.
    bool IsValid() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    std::map<std::string, std::string, std::less<>> dictionary_;
    std::string error_;
};

}  // namespace TesselClientApi::Nimbrel::Helper
