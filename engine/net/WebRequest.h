#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace engine {

// A download of a game-data address, started at once on the worker pool and
// polled by the frame loop: IsDone, Progress, then Text or Error. Carries no
// credentials, so it may follow redirects to other hosts (never https to http).
class WebRequest {
public:
    static std::unique_ptr<WebRequest> Get(std::string url, std::chrono::milliseconds timeout = std::chrono::seconds(100));
    // Aborts a download still running.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const;
    // 0 to 1; stays 0 while the size is unknown, 1 once done.
    float Progress() const;
    // Done with a 2xx answer.
    bool Succeeded() const;
    long StatusCode() const;
    // The body once done (an error page's too); empty before.
    std::string Text() const;
    // Empty on success.
    std::string Error() const;
    void Abort();

    struct State;
    // Only Get can make one.
    class Key {
        friend class WebRequest;
        Key() = default;
    };
    WebRequest(Key, std::string url, std::shared_ptr<State> state);

private:
    std::string url_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
