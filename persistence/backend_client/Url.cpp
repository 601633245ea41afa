/*
 * Joins, trims and percent-encodes the pieces of request addresses, and decides which base
 * addresses may be used. The functions keep no state and return new strings.
 */
#include "persistence/backend_client/Url.h"

#include "engine/net/UrlOrigin.h"

namespace TesselClientApi::Nimbrel::Helper {
namespace {

// Explicit ASCII ranges do not depend on the locale; bytes from 0x80 up fall outside them, so
// UTF-8 text is encoded byte by byte.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string Url::Combine(std::string_view host, std::string_view part) {
    // "host/" with "/api" gives "host/api", but "host" with "api" gives "hostapi": no slash is
    // ever added.
    if (!host.empty() && host.back() == '/' && !part.empty() && part.front() == '/') part.remove_prefix(1);
    std::string out(host);
    out.append(part);
    return out;
}

std::string Url::ToUri(std::string_view url) { return std::string(trim(url)); }

std::string Url::EscapeDataString(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Read as unsigned char because a negative value would index outside the hex table below. The
    // byte 0xE9 gives digits 14 and 9, hence "%E9".
    for (unsigned char c : value) {
        if (isUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string Url::EscapePathSegment(std::string_view segment) {
    // Dots are unreserved, so EscapeDataString would let these two pass unchanged; here ".."
    // becomes "%2E%2E".
    if (segment == "." || segment == "..") {
        std::string out;
        for (std::size_t i = 0; i < segment.size(); ++i) out += "%2E";
        return out;
    }
    return EscapeDataString(segment);
}

bool Url::IsAllowedServiceAddress(std::string_view url) {
    auto origin = engine::UrlOrigin::Parse(trim(url));
    // Text that does not parse as an origin is refused before its scheme or host is looked at.
    if (!origin) return false;
    return origin->Scheme == "https" || engine::UrlOrigin::IsLoopbackHost(origin->Host);
}

}  // namespace TesselClientApi::Nimbrel::Helper
