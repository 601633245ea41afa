/*
 * Runs one HTTP download on a worker thread while its owner polls for the outcome. Get creates a
 * State shared by the handle and the worker's job, so the handle may be destroyed first: the
 * destructor only requests cancellation, and the job still has somewhere to write. The readers of
 * the response test Done before they take the mutex, and give false, zero or empty text until
 * then.
 */
#include "engine/net/WebRequest.h"

#include <atomic>
#include <mutex>

#include "engine/core/Threads.h"
#include "engine/net/HttpClient.h"

namespace engine {

struct WebRequest::State {
    std::shared_ptr<CancellationToken> Cancel = std::make_shared<CancellationToken>();
    std::atomic<bool> Done{false};
    std::atomic<float> Progress{0.0f};
    mutable std::mutex Mutex;
    HttpResponse Response;
};

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, std::chrono::milliseconds timeout) {
    auto state = std::make_shared<State>();
    HttpRequest request = HttpRequest::Get(url);
    request.Timeout = timeout;
    request.SendBearer = false;
    request.Cancellation = state->Cancel;
    request.OnProgress = [weak = std::weak_ptr<State>(state)](std::uint64_t received, std::uint64_t total) {
        // Nothing is stored for a total of 0, which also avoids the division; 300 of 1200 bytes
        // gives 0.25, and min caps the result at 1.
        if (auto s = weak.lock(); s && total > 0)
            s->Progress.store(std::min(1.0f, static_cast<float>(received) / static_cast<float>(total)));
    };
    WorkerPool::Shared().Run([state, request = std::move(request)] {
        HttpClientOptions options;
        options.Redirects = RedirectPolicy::CrossOriginWithoutCredentials;
        HttpClient client(options);
        HttpResponse response = client.Send(request);
        {
            std::lock_guard lock(state->Mutex);
            state->Response = std::move(response);
        }
        // Done is raised last, so a thread that sees it true also finds the stored response and a
        // progress of 1, even after a failure.
        state->Progress.store(1.0f);
        state->Done.store(true);
    });
    return std::make_unique<WebRequest>(Key{}, std::move(url), std::move(state));
}

WebRequest::WebRequest(Key, std::string url, std::shared_ptr<State> state) : url_(std::move(url)), state_(std::move(state)) {}

WebRequest::~WebRequest() { Abort(); }

bool WebRequest::IsDone() const { return state_->Done.load(); }

float WebRequest::Progress() const { return state_->Progress.load(); }

bool WebRequest::Succeeded() const {
    if (!IsDone()) return false;
    std::lock_guard lock(state_->Mutex);
    return state_->Response.Success;
}

long WebRequest::StatusCode() const {
    if (!IsDone()) return 0;
    std::lock_guard lock(state_->Mutex);
    return state_->Response.StatusCode;
}

std::string WebRequest::Text() const {
    if (!IsDone()) return {};
    std::lock_guard lock(state_->Mutex);
    return state_->Response.Body;
}

std::string WebRequest::Error() const {
    if (!IsDone()) return {};
    std::lock_guard lock(state_->Mutex);
    return state_->Response.ErrorMessage;
}

void WebRequest::Abort() { state_->Cancel->Cancel(); }

}  // namespace engine
