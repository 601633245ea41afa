#include "engine/net/Reachability.h"

#include <memory>
#include <string>

#include <curl/curl.h>

#include "engine/net/CurlGlobal.h"
#include "engine/net/UrlOrigin.h"

namespace engine {
namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

bool Reachability::IsReachable(std::string_view hostOrUrl, std::chrono::milliseconds timeout) {
    if (!CurlGlobal::EnsureInitialized() || hostOrUrl.empty() || timeout.count() <= 0) return false;
    std::string text(hostOrUrl);
    if (text.find("://") == std::string::npos) text = "https://" + text;
    auto origin = UrlOrigin::Parse(text);
    if (!origin) return false;

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return false;
    // Plain http with CONNECT_ONLY stops once TCP is up (through a proxy: once
    // the tunnel to the host is up), without a TLS handshake or a request.
    std::string target = "http://" + origin->Host + ":" + std::to_string(origin->Port) + "/";
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, target.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    if (UrlOrigin::IsLoopbackHost(origin->Host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
    return curl_easy_perform(e) == CURLE_OK;
}

}  // namespace engine
