#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Scheme, host and port of an http(s) address: two addresses with the same
// origin may share credentials, any difference (a port included) may not.
struct UrlOrigin {
    std::string Scheme;  // "http" or "https"
    std::string Host;    // lower case; IPv6 in brackets
    int Port = 0;        // explicit or the scheme's default

    // Nothing for text that is not an absolute http or https address with a host.
    static std::optional<UrlOrigin> Parse(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);

    std::string ToString() const;
    friend bool operator==(const UrlOrigin&, const UrlOrigin&) = default;
};

}  // namespace engine
