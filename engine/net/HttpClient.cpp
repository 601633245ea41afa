/*
 * Sends HTTP requests through libcurl, blocking or on the worker pool, and follows redirects
 * itself so that each target is checked before anything is sent there. sendWith validates the
 * request, copies the client's headers, bearer and cancel token under the mutex, then calls runHop
 * once per address until an answer, a refusal or the deadline ends the chain. Each runHop builds a
 * fresh easy handle, while the share handle in Shared carries connections from one to the next.
 * Asynchronous jobs hold Shared by shared_ptr, so it outlives the HttpClient while they run. The
 * constructor must finish libcurl's global set-up before it opens the share handle.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <mutex>

#include <curl/curl.h>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/net/CurlGlobal.h"
#include "engine/net/UrlOrigin.h"

namespace engine {

namespace {

// Connections, TLS sessions and name lookups kept between the client's
// requests, so a second call to the same host reuses the open connection
// instead of a new TCP and TLS handshake. libcurl matches a kept connection
// to a request by scheme, host, port and TLS settings.
class ConnectionCache {
public:
    ConnectionCache() = default;
    // The share handle stores this object's address as the callbacks' user pointer, so a copy or
    // move would leave libcurl locking mutexes in the wrong object.
    ConnectionCache(const ConnectionCache&) = delete;
    ConnectionCache& operator=(const ConnectionCache&) = delete;
    // No easy handle may still be attached when the share is cleaned up. That holds because every
    // runHop frees its easy handle before sendWith returns, and Shared is still held until then.
    // The mutexes are members, so they are still alive if cleanup calls the lock callbacks.
    ~ConnectionCache() {
        if (handle_) curl_share_cleanup(handle_);
    }

    // After libcurl's global set-up; a cache that cannot be made leaves
    // every request on its own connection, as before.
    void Open() {
        if (handle_) return;
        handle_ = curl_share_init();
        if (!handle_) return;
        curl_share_setopt(handle_, CURLSHOPT_LOCKFUNC, &ConnectionCache::Lock);
        curl_share_setopt(handle_, CURLSHOPT_UNLOCKFUNC, &ConnectionCache::Unlock);
        curl_share_setopt(handle_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    CURLSH* Handle() const { return handle_; }

private:
    // Each kind of shared data has its own mutex, so a name lookup does not wait for a TLS session
    // update. The access mode is ignored: readers take the same exclusive lock as writers.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<ConnectionCache*>(user)->locks_[Slot(data)].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<ConnectionCache*>(user)->locks_[Slot(data)].unlock();
    }
    // Lock and Unlock must both go through this mapping, so that a kind always releases the mutex
    // it took. An index outside the array falls back to mutex 0 instead of reading past the end.
    static std::size_t Slot(curl_lock_data data) {
        const auto index = static_cast<std::size_t>(data);
        return index < Slots ? index : 0;
    }

    static constexpr std::size_t Slots = CURL_LOCK_DATA_LAST;
    CURLSH* handle_ = nullptr;
    std::mutex locks_[Slots];
};

}  // namespace

// Mutex guards DefaultHeaders, Bearer and ClientCancel, which may change while sends run. Options
// and Connections are set up in the HttpClient constructor and read without the lock afterwards,
// so a later write to either would need locking of its own.
struct HttpClient::Shared {
    ConnectionCache Connections;
    HttpClientOptions Options;
    mutable std::mutex Mutex;
    HttpHeaders DefaultHeaders;
    std::string Bearer;
    std::shared_ptr<CancellationToken> ClientCancel = std::make_shared<CancellationToken>();
};

namespace {

using Clock = std::chrono::steady_clock;

// NUL is searched for separately because the "\r\n" literal is read as a C string and could not
// contain it. It matters because libcurl gets these values through c_str(), which would cut the
// text at the first NUL.
bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

// Accepts bytes 33 to 126 except ':' and ';'. A colon would end the name early, and a semicolon
// would clash with the "Name;" form that runHop uses for empty values. Spaces, control bytes and
// non-ASCII bytes are refused, as is an empty name.
bool validHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':' || c == ';') return false;
    return true;
}

// These are the headers runHop drops once sendCredentials is false. A new kind of secret header
// must be added here, or it will follow a redirect to another origin.
bool isCredentialHeader(std::string_view name) {
    return HttpHeaders::NamesEqual(name, "Authorization") || HttpHeaders::NamesEqual(name, "Cookie") ||
           HttpHeaders::NamesEqual(name, "Proxy-Authorization");
}

HttpResponse failure(HttpError error, std::string message) {
    HttpResponse response;
    response.Error = error;
    response.ErrorMessage = std::move(message);
    return response;
}

// Taken once per send and reused for every hop, so changing the bearer or defaults in mid-chain
// does not affect a request already under way. The shared_ptr keeps the old token alive after
// CancelAll has replaced it.
struct Snapshot {
    HttpHeaders Headers;  // defaults, then the request's own, each name once
    std::string Bearer;
    std::shared_ptr<CancellationToken> ClientCancel;
};

// What one transfer needs while curl runs it.
struct Transfer {
    const HttpRequest* Request = nullptr;
    const CancellationToken* ClientCancel = nullptr;
    std::size_t MaxBytes = 0;
    std::string Body;
    HttpHeaders Headers;
    // Both flags record why a callback or the loop stopped the transfer, since libcurl's own
    // result code does not tell these reasons apart from other failures.
    bool TooLarge = false;
    bool Cancelled = false;

    // Either token is enough: the client's, set by CancelAll, or the request's own. Request must
    // already be set, as it is read without a null check.
    bool ShouldStop() const {
        return (ClientCancel && ClientCancel->IsCancelled()) ||
               (Request->Cancellation && Request->Cancellation->IsCancelled());
    }
};

// The limit is tested by subtraction, which cannot wrap because Body never grows beyond MaxBytes.
// With a limit of 100 and 90 bytes stored, a block of 11 exceeds the 10 left, so nothing of it is
// kept and returning 0 makes libcurl fail the transfer. libcurl decodes before calling this, so
// the limit counts decoded bytes.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (n > t->MaxBytes - t->Body.size()) {
        t->TooLarge = true;
        return 0;
    }
    t->Body.append(data, n);
    return n;
}

// Called once per header line, line ending included. "X-Id:  7 \r\n" is stored as name "X-Id" and
// value "7". The blank line that ends the headers has no colon and is skipped. It must return the
// full length, as any other value aborts the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t->Headers.Clear();  // a new answer (after 100 Continue, say) starts its own list
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        t->Headers.Add(std::string(line.substr(0, colon)), std::string(value));
    }
    return n;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. The tokens are
// checked before OnProgress, so a cancelled request reports no further progress from here. Each
// hop is a new transfer, so the counts start again from zero after a redirect.
int onProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->ShouldStop()) {
        t->Cancelled = true;
        return 1;
    }
    if (t->Request->OnProgress)
        t->Request->OnProgress(static_cast<std::uint64_t>(std::max<curl_off_t>(downNow, 0)),
                               static_cast<std::uint64_t>(std::max<curl_off_t>(downTotal, 0)));
    return 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// RedirectUrl stays empty when the hop failed or the answer names no redirect target; sendWith
// then returns the response as it is.
struct HopResult {
    HttpResponse Response;
    std::string RedirectUrl;
};

// One request and its answer, no redirects followed.
HopResult runHop(const HttpRequest& request, const Snapshot& snapshot, bool sendCredentials,
                 const HttpClientOptions& options, std::chrono::milliseconds remaining, const UrlOrigin& origin,
                 CURLSH* connections) {
    HopResult hop;
    Transfer transfer;
    transfer.Request = &request;
    transfer.ClientCancel = snapshot.ClientCancel.get();
    transfer.MaxBytes = options.MaxResponseBytes;

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        hop.Response = failure(HttpError::Transfer, "could not create a transfer");
        return hop;
    }
    // Freed after the easy handle, which refers to both until its cleanup.
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    CURL* e = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    if (connections) curl_easy_setopt(e, CURLOPT_SHARE, connections);
    curl_easy_setopt(e, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay off in libcurl so that sendWith can check origin, scheme and count, and drop
    // credentials, before the next request goes out.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which is unsafe when transfers run on
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl reads 0 as no time-out at all, so the value is kept at 1 ms or more.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(remaining.count(), 1)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    // libcurl calls the progress function only when NOPROGRESS is 0, so without this line
    // onProgress would never run.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    if (!options.UserAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, options.UserAgent.c_str());
    // This sends the Accept-Encoding header and also switches on decoding; adding the header by
    // hand would leave the body compressed.
    if (options.DecodeCompressed) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    // A proxy from the environment has no business seeing loopback traffic.
    if (UrlOrigin::IsLoopbackHost(origin.Host)) curl_easy_setopt(e, CURLOPT_PROXY, "");

    bool hasContentType = request.Headers.Has("Content-Type");
    switch (request.Method) {
        case HttpMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
        // NOBODY makes libcurl send HEAD and not wait for a body, even if the answer states a
        // Content-Length.
        case HttpMethod::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
        default:
            // CUSTOMREQUEST replaces only the method word. Put, Patch and Delete otherwise use the
            // same body set-up as Post, so a Delete with an empty Body sends zero bytes.
            if (request.Method != HttpMethod::Post) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, ToString(request.Method));
            if (request.Form) {
                mime.reset(curl_mime_init(e));
                for (const auto& p : request.Form->Parts) {
                    curl_mimepart* part = curl_mime_addpart(mime.get());
                    curl_mime_name(part, p.Name.c_str());
                    // The explicit size lets a part hold NUL bytes. libcurl copies the data, so
                    // the part does not depend on the request afterwards.
                    curl_mime_data(part, p.Data.data(), p.Data.size());
                    if (p.FileName) curl_mime_filename(part, p.FileName->c_str());
                    if (!p.ContentType.empty()) curl_mime_type(part, p.ContentType.c_str());
                }
                curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());
            } else {
                // The size is given explicitly because libcurl would otherwise measure the body
                // with strlen and stop at a NUL. POSTFIELDS does not copy, so request.Body must
                // stay unchanged until the transfer ends.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.Body.data());
                hasContentType = hasContentType || !request.ContentType.empty();
            }
            break;
    }

    // curl_slist_append returns the head of the list, usually the same pointer as before, so
    // ownership is released first; reset alone would free the list it is about to hold. On failure
    // it returns null and the existing list stays owned.
    auto append = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(headerList.get(), line.c_str());
        if (next) {
            (void)headerList.release();
            headerList.reset(next);
        }
    };
    for (const auto& [name, value] : snapshot.Headers) {
        if (!sendCredentials && isCredentialHeader(name)) continue;
        if (options.DecodeCompressed && HttpHeaders::NamesEqual(name, "Accept-Encoding")) continue;
        // "Name;" is curl's spelling of a header with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!request.Form && request.Method != HttpMethod::Get && request.Method != HttpMethod::Head) {
        // A Content-Type in the request's own headers was already added by the loop above and wins
        // over the ContentType field. Forms are left out because libcurl writes their type
        // together with the boundary.
        if (!request.ContentType.empty() && !request.Headers.Has("Content-Type"))
            append("Content-Type: " + request.ContentType);
        else if (!hasContentType)
            append("Content-Type:");  // no made-up form encoding
    }
    // An Authorization header from the defaults or the request takes the place of the bearer, so
    // the two are never sent together. After a redirect to another origin, sendCredentials is
    // false and neither goes out.
    if (sendCredentials && request.SendBearer && !snapshot.Bearer.empty() && !snapshot.Headers.Has("Authorization"))
        append("Authorization: Bearer " + snapshot.Bearer);
    append("Expect:");  // no 100-continue round trip before bodies
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());

    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
        hop.Response = failure(HttpError::Transfer, "could not start the transfer");
        return hop;
    }
    // The multi loop wakes every 50 ms, so a cancellation is seen even while
    // curl waits on a silent server.
    int running = 1;
    // Stays empty if the loop ends without a completion message, for example when
    // curl_multi_perform fails; this is reported below as a stopped transfer.
    std::optional<CURLcode> result;
    while (true) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        // Completion is tested before cancellation, so a transfer that has just finished keeps its
        // result even if a token was cancelled meanwhile.
        if (result || running == 0) break;
        if (transfer.ShouldStop()) {
            transfer.Cancelled = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    // The easy handle must leave the multi handle before either is cleaned up. Its status and
    // redirect target can still be read afterwards.
    curl_multi_remove_handle(multi.get(), e);

    HttpResponse& response = hop.Response;
    // Cancellation and the size limit are checked before the result code, because stopping from a
    // callback also gives a libcurl error that would otherwise be reported as a plain transfer
    // failure.
    if (transfer.Cancelled || (result && *result == CURLE_ABORTED_BY_CALLBACK)) {
        response = failure(HttpError::Cancelled, "request cancelled");
        return hop;
    }
    if (transfer.TooLarge) {
        response = failure(HttpError::TooLarge,
                           "answer larger than " + std::to_string(options.MaxResponseBytes) + " bytes");
        return hop;
    }
    if (!result) {
        response = failure(HttpError::Transfer, "transfer stopped unexpectedly");
        return hop;
    }
    if (*result != CURLE_OK) {
        // The error buffer usually has more detail, such as the host name, but can be empty; the
        // general text for the code is used then.
        std::string message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(*result);
        HttpError kind = HttpError::Transfer;
        switch (*result) {
            case CURLE_OPERATION_TIMEDOUT: kind = HttpError::Timeout; break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_CONNECT: kind = HttpError::Connect; break;
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT: kind = HttpError::InvalidRequest; break;
            default: break;
        }
        response = failure(kind, std::move(message));
        return hop;
    }

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = status;
    // Any final status outside 200 to 299 counts as an error, including 304 and a redirect that is
    // not followed, yet body and headers are still filled in below.
    response.Success = status >= 200 && status <= 299;
    if (!response.Success) {
        response.Error = HttpError::Status;
        response.ErrorMessage = "HTTP " + std::to_string(status);
    }
    response.Body = std::move(transfer.Body);
    response.Headers = std::move(transfer.Headers);
    response.FinalUrl = request.Url;
    if (options.DecodeCompressed) {
        // libcurl leaves Content-Encoding in the headers after decoding the body, so this flag
        // tells callers not to decode again. "gzip" sets it; "identity" or no such header does
        // not.
        auto encoding = response.Headers.Get("Content-Encoding");
        response.ContentDecoded = encoding && !encoding->empty() && !HttpHeaders::NamesEqual(*encoding, "identity");
    }
    char* location = nullptr;
    // libcurl resolves a relative Location against the request's address here, although it does
    // not follow it. The string belongs to the easy handle, so it is copied before that is freed.
    if (curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) hop.RedirectUrl = location;
    return hop;
}

// Other 3xx codes, such as 300 and 304, are handed back to the caller.
bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

HttpResponse sendWith(const HttpClient::Shared& shared, const HttpRequest& original) {
    if (!CurlGlobal::EnsureInitialized()) return failure(HttpError::Transfer, "libcurl could not be initialised");
    auto origin = UrlOrigin::Parse(original.Url);
    if (!origin) return failure(HttpError::InvalidRequest, "not an absolute http or https address");
    for (const auto& [name, value] : original.Headers)
        if (!validHeaderName(name) || hasLineBreak(value))
            return failure(HttpError::InvalidRequest, "invalid header field \"" + name + "\"");
    if (hasLineBreak(original.ContentType)) return failure(HttpError::InvalidRequest, "invalid content type");
    if (original.Form)
        for (const auto& p : original.Form->Parts)
            if (hasLineBreak(p.Name) || (p.FileName && hasLineBreak(*p.FileName)) || hasLineBreak(p.ContentType))
                return failure(HttpError::InvalidRequest, "invalid multipart part \"" + p.Name + "\"");

    Snapshot snapshot;
    {
        // The lock covers only the copying, so a slow transfer never blocks the setters or
        // CancelAll. Defaults the request overrides are left out here, and the request's own
        // fields follow after the lock is released.
        std::lock_guard lock(shared.Mutex);
        snapshot.Bearer = shared.Bearer;
        snapshot.ClientCancel = shared.ClientCancel;
        for (const auto& [name, value] : shared.DefaultHeaders)
            if (!original.Headers.Has(name)) snapshot.Headers.Add(name, value);
    }
    for (const auto& [name, value] : original.Headers) snapshot.Headers.Add(name, value);

    const auto timeout = original.Timeout.count() > 0 ? original.Timeout : shared.Options.Timeout;
    // One deadline covers the whole chain: with a time-out of 10 s and a first hop of 7 s, the
    // second hop gets about 3 s.
    const auto deadline = Clock::now() + timeout;
    HttpRequest current = original;
    UrlOrigin currentOrigin = *origin;
    bool sendCredentials = true;
    int redirects = 0;

    while (true) {
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return failure(HttpError::Timeout, "timed out after " + std::to_string(timeout.count()) + " ms");
        HopResult hop = runHop(current, snapshot, sendCredentials, shared.Options, remaining, currentOrigin,
                               shared.Connections.Handle());
        HttpResponse& response = hop.Response;
        response.Redirects = redirects;
        // An answer is returned unchanged unless it is a redirect with a target and the policy
        // allows following. The move is explicit because response is a reference into hop and
        // would otherwise be copied.
        if (!response.ReceivedAnswer() || !isRedirect(response.StatusCode) || hop.RedirectUrl.empty() ||
            shared.Options.Redirects == RedirectPolicy::None)
            return std::move(response);

        auto target = UrlOrigin::Parse(hop.RedirectUrl);
        // Keeps the status, headers and body of the redirect answer and replaces only the outcome,
        // so the caller can still see what the server sent.
        auto refuse = [&](std::string why) {
            response.Success = false;
            response.Error = HttpError::Redirect;
            response.ErrorMessage = std::move(why);
            return std::move(response);
        };
        if (!target) return refuse("redirect to an address that is not http or https refused");
        // With MaxRedirects at 10, ten redirects are followed and the eleventh is refused; 0
        // refuses the first.
        if (redirects >= shared.Options.MaxRedirects)
            return refuse("more than " + std::to_string(shared.Options.MaxRedirects) + " redirects");
        if (!(*target == currentOrigin)) {
            if (shared.Options.Redirects == RedirectPolicy::SameOrigin)
                return refuse("redirect to another origin refused (" + target->ToString() + ")");
            if (currentOrigin.Scheme == "https" && target->Scheme == "http")
                return refuse("redirect from https to http refused");
            sendCredentials = false;  // and never again in this chain, even on the way back
        }

        long status = response.StatusCode;
        // A 303 turns everything but Head into Get, while 301 and 302 do so only for Post. A Put
        // answered with 302 is therefore repeated as a Put with its body, and 307 or 308 repeat
        // any method unchanged.
        bool toGet = (status == 303 && current.Method != HttpMethod::Head) ||
                     ((status == 301 || status == 302) && current.Method == HttpMethod::Post);
        if (toGet) {
            current.Method = HttpMethod::Get;
            current.Body.clear();
            current.ContentType.clear();
            current.Form.reset();
            // The body is gone, so its type must not be sent either. The snapshot is what runHop
            // sends from, so removing it there is enough.
            snapshot.Headers.Remove("Content-Type");
        }
        current.Url = hop.RedirectUrl;
        currentOrigin = *target;
        ++redirects;
    }
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : shared_(std::make_shared<Shared>()) {
    if (CurlGlobal::EnsureInitialized()) shared_->Connections.Open();
    shared_->Options = std::move(options);
}

// Running jobs own Shared through their own pointer, so this signals them and does not wait for
// them to end.
HttpClient::~HttpClient() { CancelAll(); }

void HttpClient::SetDefaultHeader(std::string name, std::string value) {
    std::lock_guard lock(shared_->Mutex);
    shared_->DefaultHeaders.Set(std::move(name), std::move(value));
}

void HttpClient::RemoveDefaultHeader(std::string_view name) {
    std::lock_guard lock(shared_->Mutex);
    shared_->DefaultHeaders.Remove(name);
}

void HttpClient::SetBearerToken(std::string token) {
    // A line break would let the token write headers of its own.
    if (hasLineBreak(token)) {
        Debug::LogWarning("HttpClient: a bearer token holding a line break was refused");
        // The emptied token is still stored below, so a refused token also removes the bearer set
        // before it.
        token.clear();
    }
    std::lock_guard lock(shared_->Mutex);
    shared_->Bearer = std::move(token);
}

void HttpClient::ClearBearerToken() {
    std::lock_guard lock(shared_->Mutex);
    shared_->Bearer.clear();
}

bool HttpClient::HasBearerToken() const {
    std::lock_guard lock(shared_->Mutex);
    return !shared_->Bearer.empty();
}

HttpResponse HttpClient::Send(const HttpRequest& request) const { return sendWith(*shared_, request); }

void HttpClient::SendAsync(HttpRequest request, std::function<void(HttpResponse)> onDone) const {
    // The job captures shared_ and not this, so it can run after the HttpClient is destroyed.
    WorkerPool::Shared().RunThen([shared = shared_, request = std::move(request)] { return sendWith(*shared, request); },
                                 [onDone = std::move(onDone)](HttpResponse response) {
                                     if (onDone) onDone(std::move(response));
                                 });
}

// Transfers that took their snapshot earlier hold the old token and see it cancelled. The fresh
// token lets later sends run, since a token cannot be reset. Both steps share the lock with
// sendWith's snapshot, so no send can pick up the old token between them.
void HttpClient::CancelAll() {
    std::lock_guard lock(shared_->Mutex);
    shared_->ClientCancel->Cancel();
    shared_->ClientCancel = std::make_shared<CancellationToken>();
}

const HttpClientOptions& HttpClient::Options() const { return shared_->Options; }

}  // namespace engine
