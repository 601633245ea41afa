#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Threads.h"
#include "engine/net/CancellationToken.h"
#include "engine/net/HttpClient.h"
#include "persistence/backend_client/NimbrelResponse.h"
#include "persistence/backend_client/NimbrelSettings.h"
#include "persistence/backend_client/PlayerDataContext.h"
#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel {

// The one way the backend client reaches its server. Every request comes back
// as a NimbrelResponse; the asynchronous forms run on the transport's own
// workers (never the shared pool, whose jobs may be the ones waiting) and
// complete their future on that worker.
//
// Addresses must be https (loopback hosts excepted). A redirect to another
// host is followed without the bearer; https is never left for http.
class HttpTransport {
public:
    HttpTransport(std::shared_ptr<engine::CancellationToken> token, const NimbrelSettings& settings = {});
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    template <typename T>
    std::future<NimbrelResponse<T>> GetRequestAsync(std::string url, bool requestIsNeedAuth) {
        return Run<NimbrelResponse<T>>(
            [this, url = std::move(url), requestIsNeedAuth] { return GetRequest<T>(url, requestIsNeedAuth); });
    }
    std::future<NimbrelResponse<>> GetRequestAsync(std::string url, bool requestIsNeedAuth);

    template <typename T>
    std::future<NimbrelResponse<T>> PostRequestAsync(std::string url, std::string bodyData, bool requestIsNeedAuth) {
        return Run<NimbrelResponse<T>>([this, url = std::move(url), body = std::move(bodyData), requestIsNeedAuth] {
            return PostRequest<T>(url, body, requestIsNeedAuth);
        });
    }
    std::future<NimbrelResponse<>> PostRequestAsync(std::string url, std::string bodyData, bool requestIsNeedAuth);

    // Profile download: the bearer is always required.
    std::future<NimbrelResponse<Game::PlayerDataContext>> GetDataRequestAsync(std::string url);
    // Profile upload: bodyData is gzipped and sent as the file part "profileSave".
    std::future<NimbrelResponse<>> PostDataRequestAsync(std::string url, std::uint32_t version, std::string bodyData,
                                                        bool requestIsNeedAuth);

    void ResetAuthorization();
    // Removes the bearer, cancels every pending request and stops the workers.
    // Calls made afterwards fail at once. Not to be called from a transport worker.
    void Dispose();
    bool IsAuthorized() const { return isAuthorized_.load(); }

    // Package-internal.
    void SetAuthorization(std::string accessToken);
    void SetCancellationToken(std::shared_ptr<engine::CancellationToken> token);

    // The same requests, blocking; for the service clients' own jobs.
    template <typename T>
    NimbrelResponse<T> GetRequest(const std::string& url, bool requestIsNeedAuth) {
        return ReadResponse<T>(Exchange(engine::HttpMethod::Get, url, {}, requestIsNeedAuth));
    }
    NimbrelResponse<> GetRequest(const std::string& url, bool requestIsNeedAuth);
    template <typename T>
    NimbrelResponse<T> PostRequest(const std::string& url, const std::string& bodyData, bool requestIsNeedAuth) {
        return ReadResponse<T>(Exchange(engine::HttpMethod::Post, url, bodyData, requestIsNeedAuth));
    }
    NimbrelResponse<> PostRequest(const std::string& url, const std::string& bodyData, bool requestIsNeedAuth);
    NimbrelResponse<Game::PlayerDataContext> GetDataRequest(const std::string& url);
    NimbrelResponse<> PostDataRequest(const std::string& url, std::uint32_t version, const std::string& bodyData,
                                      bool requestIsNeedAuth);

    // Runs job on a transport worker. A job that throws completes with the 504 result.
    template <typename R>
    std::future<R> Run(std::function<R()> job) {
        static_assert(std::is_base_of_v<NimbrelResponse<>, R>);
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> future = promise->get_future();
        auto guarded = [promise, job = std::move(job), this] {
            if (disposed_.load()) {
                promise->set_value(failed<R>(Responses::ExceptionStatus, "The transport has been disposed"));
                return;
            }
            try {
                promise->set_value(job());
            } catch (const std::exception& e) {
                promise->set_value(failed<R>(Responses::ExceptionStatus, e.what()));
            } catch (...) {
                promise->set_value(failed<R>(Responses::ExceptionStatus, "Unknown error"));
            }
        };
        std::lock_guard lock(poolMutex_);
        if (!pool_) {
            guarded();
        } else {
            pool_->Run(std::move(guarded));
        }
        return future;
    }

private:
    template <typename R>
    static R failed(int status, std::string message) {
        R result;
        static_cast<NimbrelResponse<>&>(result) = Responses::Failure(status, std::move(message));
        return result;
    }

    // Guards, sends and classifies. A 2xx answer comes back with IsSuccessed
    // true and its body in ResultText, still to be read.
    NimbrelResponse<> Exchange(engine::HttpMethod method, const std::string& url, const std::string& body,
                               bool requestIsNeedAuth);
    std::optional<NimbrelResponse<>> Guard(const std::string& url, bool requestIsNeedAuth) const;
    engine::HttpRequest MakeRequest(engine::HttpMethod method, const std::string& url) const;
    static NimbrelResponse<> Classify(engine::HttpResponse response);

    template <typename T>
    static NimbrelResponse<T> ReadResponse(NimbrelResponse<> status) {
        NimbrelResponse<T> result(status, T{});
        if (!status.IsSuccessed) return result;
        if (!detail::IsBlank(status.ResultText)) {
            if (auto error = ReplyReader<T>::Read(status.ResultText, result.Value))
                return NimbrelResponse<T>(Responses::Failure(Responses::ExceptionStatus, std::move(*error)), T{});
        }
        result.ResultText.clear();
        return result;
    }

    std::unique_ptr<engine::HttpClient> httpClient_;
    mutable std::mutex tokenMutex_;
    std::shared_ptr<engine::CancellationToken> token_;
    std::atomic<bool> isAuthorized_{false};
    std::atomic<bool> disposed_{false};
    std::mutex poolMutex_;
    // Last, so it stops (finishing or failing its queue) before the client goes.
    std::unique_ptr<engine::WorkerPool> pool_;
};

}  // namespace TesselClientApi::Nimbrel
