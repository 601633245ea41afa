/*
 * Reduces an address to the scheme, host and port that decide whether two addresses belong
 * together, leaving the URL grammar to libcurl. Parse lowers the case of scheme and host and fills
 * in a missing port, so differently written addresses of one origin compare equal.
 */
#include "engine/net/UrlOrigin.h"

#include <memory>

#include <curl/curl.h>

#include "engine/net/CurlGlobal.h"

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

}  // namespace

std::optional<UrlOrigin> UrlOrigin::Parse(std::string_view url) {
    CurlGlobal::EnsureInitialized();
    // The text goes to libcurl through c_str(), which would end at an embedded zero byte and hide
    // the rest, so such text is refused whole.
    if (url.empty() || url.find('\0') != std::string_view::npos) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    std::string text(url);
    // No guessing of a scheme: a bare path or host is not an address here.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    // CURLU_DEFAULT_PORT supplies 80 or 443 when the address names no port; without it the lookup
    // would fail and the address would be refused.
    auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port || host->empty()) return std::nullopt;
    UrlOrigin origin{lower(*scheme), lower(*host), 0};
    if (origin.Scheme != "http" && origin.Scheme != "https") return std::nullopt;
    try {
        origin.Port = std::stoi(*port);
    } catch (...) {
        return std::nullopt;
    }
    return origin;
}

bool UrlOrigin::IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

std::string UrlOrigin::ToString() const { return Scheme + "://" + Host + ":" + std::to_string(Port); }

}  // namespace engine
