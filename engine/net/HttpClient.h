#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

enum class RedirectPolicy {
    // Return the 3xx answer as it is.
    None,
    // Follow within the same scheme, host and port; a redirect elsewhere is
    // refused (Error Redirect) and nothing is sent to its target.
    SameOrigin,
    // Also follow to other origins, but from the first hop elsewhere on without
    // the bearer, Authorization, Cookie and Proxy-Authorization headers; an
    // https address is never left for http. Meant for public downloads.
    CrossOriginWithoutCredentials,
};

struct HttpClientOptions {
    std::chrono::milliseconds Timeout{100'000};
    RedirectPolicy Redirects = RedirectPolicy::SameOrigin;
    int MaxRedirects = 10;
    // Offers "gzip, deflate" and hands back decoded bodies. The client then owns
    // Accept-Encoding: a caller's own value is not sent, so nothing is offered
    // that cannot be decoded.
    bool DecodeCompressed = true;
    std::size_t MaxResponseBytes = 256u * 1024u * 1024u;
    std::string UserAgent = "Brambleholt";
};

// HTTP on libcurl. TLS peer and host verification are always on; only http and
// https are spoken. Send is blocking and thread-safe; default headers and the
// bearer may change while transfers run (each transfer takes a snapshot). The
// bearer and Authorization values are never logged.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    // Cancels transfers still running; their callbacks still arrive, as Cancelled.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetDefaultHeader(std::string name, std::string value);
    void RemoveDefaultHeader(std::string_view name);
    // Sends "Authorization: Bearer <token>" with every request that allows it.
    void SetBearerToken(std::string token);
    void ClearBearerToken();
    bool HasBearerToken() const;

    HttpResponse Send(const HttpRequest& request) const;
    // Runs on the worker pool; onDone gets the response on the main thread.
    void SendAsync(HttpRequest request, std::function<void(HttpResponse)> onDone) const;
    // Aborts every transfer started before the call.
    void CancelAll();

    const HttpClientOptions& Options() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
