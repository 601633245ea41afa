#pragma once

#include <string>
#include <string_view>

namespace TesselClientApi::Nimbrel::Helper {

class Url {
public:
    // host followed by part; a slash on both sides is kept once. Nothing else is normalised.
    static std::string Combine(std::string_view host, std::string_view part);
    // The text of the address as requests use it (surrounding blanks removed).
    static std::string ToUri(std::string_view url);

    // Percent-encodes everything but the RFC 3986 unreserved characters, so a
    // value cannot end a query value or add members of its own.
    static std::string EscapeDataString(std::string_view value);
    // As EscapeDataString, and a segment of dots only is encoded too, so it
    // cannot climb out of its path.
    static std::string EscapePathSegment(std::string_view segment);

    // An absolute http(s) address that may carry the bearer and the profile:
    // https, or any scheme on a loopback host.
    static bool IsAllowedServiceAddress(std::string_view url);
};

}  // namespace TesselClientApi::Nimbrel::Helper
