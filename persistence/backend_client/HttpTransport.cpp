/*
 * Sends the backend requests and turns their outcomes into NimbrelResponse values. The
 * asynchronous forms wrap their blocking twins in Run, which puts them on the worker pool.
 * Ordinary requests go through Exchange: Guard checks the address and login, MakeRequest attaches
 * the cancellation token, Classify sorts the answer, and the body is read last. Profile transfers
 * arrange those steps themselves because they need the version header or a multipart form. Dispose
 * sets disposed_ first, and jobs test that flag before they start.
 */
#include "persistence/backend_client/HttpTransport.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/crypto/Gzip.h"
#include "engine/net/UrlOrigin.h"
#include "persistence/backend_client/Url.h"

namespace TesselClientApi::Nimbrel {
namespace {

constexpr const char* ProfileVersionHeader = "X-Profile-Version";

// The casts matter where char is signed: 0x8b would otherwise compare as -117 and never match.
bool isGzip(const std::string& body) {
    return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f && static_cast<unsigned char>(body[1]) == 0x8b;
}

// Accepts a whole decimal number with optional blanks around it and one plus sign, which
// from_chars itself would refuse: " +42 " gives 42, while "-1", "4x" and "4294967296" give
// nothing.
std::optional<std::uint32_t> parseVersion(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Finishes replies without a typed value: failures pass through unchanged, and a 2xx body that
// ReadUntypedBody rejects becomes a failure. On success the text is dropped.
NimbrelResponse<> readUntyped(NimbrelResponse<> status) {
    if (!status.IsSuccessed) return status;
    if (auto error = detail::ReadUntypedBody(status.ResultText))
        return Responses::Failure(Responses::ExceptionStatus, std::move(*error));
    status.ResultText.clear();
    return status;
}

}  // namespace

HttpTransport::HttpTransport(std::shared_ptr<engine::CancellationToken> token, const NimbrelSettings& settings)
    : token_(std::move(token)) {
    engine::HttpClientOptions options;
    options.Timeout = settings.Timeout;
    options.MaxRedirects = settings.MaxRedirects;
    // Strips the bearer from the first hop to another origin on and never
    // trades https for http.
    options.Redirects = engine::RedirectPolicy::CrossOriginWithoutCredentials;
    // Offers only the encodings it can decode, and decodes them.
    options.DecodeCompressed = true;
    httpClient_ = std::make_unique<engine::HttpClient>(options);
    // Created after the client that its jobs use; a setting of 0 still gives one worker.
    pool_ = std::make_unique<engine::WorkerPool>(settings.WorkerThreads == 0 ? 1 : settings.WorkerThreads);
}

HttpTransport::~HttpTransport() { Dispose(); }

std::future<NimbrelResponse<>> HttpTransport::GetRequestAsync(std::string url, bool requestIsNeedAuth) {
    // The job owns its url, since it may run after the caller's arguments are gone; the captured
    // this stays valid because Dispose stops the workers before the members go.
    return Run<NimbrelResponse<>>(
        [this, url = std::move(url), requestIsNeedAuth] { return GetRequest(url, requestIsNeedAuth); });
}

std::future<NimbrelResponse<>> HttpTransport::PostRequestAsync(std::string url, std::string bodyData,
                                                               bool requestIsNeedAuth) {
    return Run<NimbrelResponse<>>([this, url = std::move(url), body = std::move(bodyData), requestIsNeedAuth] {
        return PostRequest(url, body, requestIsNeedAuth);
    });
}

std::future<NimbrelResponse<Game::PlayerDataContext>> HttpTransport::GetDataRequestAsync(std::string url) {
    return Run<NimbrelResponse<Game::PlayerDataContext>>([this, url = std::move(url)] { return GetDataRequest(url); });
}

std::future<NimbrelResponse<>> HttpTransport::PostDataRequestAsync(std::string url, std::uint32_t version,
                                                                   std::string bodyData, bool requestIsNeedAuth) {
    return Run<NimbrelResponse<>>([this, url = std::move(url), version, body = std::move(bodyData),
                                   requestIsNeedAuth] { return PostDataRequest(url, version, body, requestIsNeedAuth); });
}

NimbrelResponse<> HttpTransport::GetRequest(const std::string& url, bool requestIsNeedAuth) {
    return readUntyped(Exchange(engine::HttpMethod::Get, url, {}, requestIsNeedAuth));
}

NimbrelResponse<> HttpTransport::PostRequest(const std::string& url, const std::string& bodyData,
                                             bool requestIsNeedAuth) {
    return readUntyped(Exchange(engine::HttpMethod::Post, url, bodyData, requestIsNeedAuth));
}

void HttpTransport::ResetAuthorization() {
    if (httpClient_) httpClient_->ClearBearerToken();
    isAuthorized_ = false;
}

void HttpTransport::SetAuthorization(std::string accessToken) {
    if (!httpClient_) return;
    httpClient_->SetBearerToken(std::move(accessToken));
    // An empty token (or one the client refused) authorises nothing.
    isAuthorized_ = httpClient_->HasBearerToken();
}

void HttpTransport::SetCancellationToken(std::shared_ptr<engine::CancellationToken> token) {
    // Affects requests built from now on; those already built hold the token they were given in
    // MakeRequest.
    std::lock_guard lock(tokenMutex_);
    token_ = std::move(token);
}

void HttpTransport::Dispose() {
    // The exchange lets one call do the teardown, so the destructor does nothing after an explicit
    // Dispose. Setting the flag first also makes queued jobs fail instead of sending.
    if (disposed_.exchange(true)) return;
    ResetAuthorization();
    {
        std::lock_guard lock(tokenMutex_);
        if (token_) token_->Cancel();
    }
    if (httpClient_) httpClient_->CancelAll();
    // The pool is taken out under the lock but destroyed outside it: its destructor waits for
    // jobs, and one that calls Run would block on poolMutex_ forever. A Run that finds pool_ null
    // completes its future inline with the disposed error.
    std::unique_ptr<engine::WorkerPool> pool;
    {
        std::lock_guard lock(poolMutex_);
        pool = std::move(pool_);
    }
    pool.reset();  // queued jobs see disposed_ and fail at once
    httpClient_.reset();
}

// Returns the refusal to hand back, or nothing when the request may go. An address without an
// origin, such as the bare path a service builds before discovery, counts as not initialised; the
// https rule comes next and the login check last.
std::optional<NimbrelResponse<>> HttpTransport::Guard(const std::string& url, bool requestIsNeedAuth) const {
    auto origin = engine::UrlOrigin::Parse(url);
    if (!origin) return Responses::Failure(Responses::NotInitialisedStatus, Responses::NotInitialised);
    if (!Helper::Url::IsAllowedServiceAddress(url)) {
        // Names the origin alone, so query values stay out of the log.
        engine::Debug::LogWarning("Nimbrel: refused a request to " + origin->ToString() + ": https is required");
        return Responses::Failure(Responses::NotInitialisedStatus,
                                  "Refused address " + origin->ToString() + ": https is required");
    }
    if (requestIsNeedAuth && !isAuthorized_.load())
        return Responses::Failure(Responses::NotLoggedStatus, Responses::NotLogged);
    return std::nullopt;
}

engine::HttpRequest HttpTransport::MakeRequest(engine::HttpMethod method, const std::string& url) const {
    engine::HttpRequest request;
    request.Method = method;
    request.Url = url;
    // The lock covers the copy of the shared pointer, which SetCancellationToken may be replacing
    // on another thread.
    std::lock_guard lock(tokenMutex_);
    request.Cancellation = token_;
    return request;
}

// HttpError::Status means the server did answer, so such a reply is judged by its code; other
// errors become ExceptionStatus with the client's message.
NimbrelResponse<> HttpTransport::Classify(engine::HttpResponse response) {
    if (response.Error != engine::HttpError::None && response.Error != engine::HttpError::Status)
        return Responses::Failure(Responses::ExceptionStatus, std::move(response.ErrorMessage));
    int status = static_cast<int>(response.StatusCode);
    if (status >= 200 && status <= 299) return NimbrelResponse<>(true, "", status, std::move(response.Body));
    // Kept in a local because a failed reply carries its body twice, as message and as result
    // text.
    std::string body = std::move(response.Body);
    return NimbrelResponse<>(false, body, status, body);
}

NimbrelResponse<> HttpTransport::Exchange(engine::HttpMethod method, const std::string& url, const std::string& body,
                                          bool requestIsNeedAuth) {
    if (disposed_.load() || !httpClient_)
        return Responses::Failure(Responses::ExceptionStatus, "The transport has been disposed");
    std::string address = Helper::Url::ToUri(url);
    if (auto refused = Guard(address, requestIsNeedAuth)) return *refused;
    engine::HttpRequest request = MakeRequest(method, address);
    if (method == engine::HttpMethod::Post) {
        request.Body = body;
        request.ContentType = "application/json; charset=utf-8";
    }
    return Classify(httpClient_->Send(request));
}

// Does not use Exchange because Classify would drop the headers, and the profile version travels
// in one of them.
NimbrelResponse<Game::PlayerDataContext> HttpTransport::GetDataRequest(const std::string& url) {
    using Result = NimbrelResponse<Game::PlayerDataContext>;
    if (disposed_.load() || !httpClient_)
        return Result(Responses::Failure(Responses::ExceptionStatus, "The transport has been disposed"), {});
    std::string address = Helper::Url::ToUri(url);
    if (auto refused = Guard(address, true)) return Result(*refused, {});

    engine::HttpResponse response = httpClient_->Send(MakeRequest(engine::HttpMethod::Get, address));
    if (response.Error != engine::HttpError::None && response.Error != engine::HttpError::Status)
        return Result(Responses::Failure(Responses::ExceptionStatus, std::move(response.ErrorMessage)), {});
    int status = static_cast<int>(response.StatusCode);
    // Keeps the server's code but, unlike Classify, leaves out the body.
    if (status < 200 || status > 299) return Result(NimbrelResponse<>(false, "", status, ""), {});

    auto fail = [](std::string message) {
        return Result(Responses::Failure(Responses::ExceptionStatus, std::move(message)), {});
    };
    auto versionText = response.Headers.Get(ProfileVersionHeader);
    // Fails here even if the body is good: a profile is not handed out without its version.
    if (!versionText) return fail("Server can't get profile version");
    auto version = parseVersion(*versionText);
    if (!version) return fail("X-Profile-Version \"" + *versionText + "\" is not an unsigned 32-bit number");

    Game::PlayerDataContext context;
    context.PlayerDataVersion = *version;
    // A body sent with Content-Encoding gzip arrives unpacked already; only a
    // payload that is still gzip is unpacked here.
    if (response.ContentDecoded && !isGzip(response.Body)) {
        context.RawPlayerData = std::move(response.Body);
    } else {
        std::string error;
        auto bytes = engine::Gzip::Decompress(engine::AsBytes(response.Body), engine::Gzip::DefaultMaxOutput, &error);
        if (!bytes) return fail("The profile body is not gzip data: " + error);
        context.RawPlayerData = engine::ToText(*bytes);
    }
    return Result(std::move(context), true, "", status, "");
}

NimbrelResponse<> HttpTransport::PostDataRequest(const std::string& url, std::uint32_t version,
                                                 const std::string& bodyData, bool requestIsNeedAuth) {
    if (disposed_.load() || !httpClient_)
        return Responses::Failure(Responses::ExceptionStatus, "The transport has been disposed");
    std::string address = Helper::Url::ToUri(url);
    if (auto refused = Guard(address, requestIsNeedAuth)) return *refused;

    // Packed only once Guard has agreed, so a refused save costs no compression.
    auto packed = engine::Gzip::Compress(engine::AsBytes(bodyData));
    if (!packed) return Responses::Failure(Responses::ExceptionStatus, "The profile could not be compressed");
    engine::MultipartForm form;
    form.AddText("version", std::to_string(version));
    form.AddFile("profileSave", "profileSave", engine::ToText(*packed));
    engine::HttpRequest request = MakeRequest(engine::HttpMethod::Post, address);
    request.Form = std::move(form);
    return readUntyped(Classify(httpClient_->Send(request)));
}

}  // namespace TesselClientApi::Nimbrel
