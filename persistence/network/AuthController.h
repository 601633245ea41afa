#pragma once

#include <functional>
#include <string>
#include <vector>

#include "persistence/backend_client/NimbrelResponse.h"

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"

namespace TesselClientApi::Nimbrel {
class NimbrelService;
}
namespace Services {
class CheckInternetConnectionService;
}
namespace Config {
class NimbrelSettingsRegistry;
class NetworkSettings;
}  // namespace Config
namespace engine {
class WorkerPool;
}
namespace Network {
class INetworkDataService;
class IRemoteProgressLoader;
class ForceGameUpdateService;
}  // namespace Network

namespace Controllers {

// Reaches the backend at start in the background: discovery (retried while
// it fails), device login, then the server's copy of the profile. The game
// never waits on it: a failure still reports the game initialised.
class AuthController {
public:
    // A discovery that threw waits 1, 2, 4 ... s before the next try, at most this.
    static constexpr double MaxRetryDelaySeconds = 60.0;

    AuthController() = default;
    ~AuthController();
    AuthController(const AuthController&) = delete;
    AuthController& operator=(const AuthController&) = delete;

    // The profile download may be absent (an empty list) until the data manager provides it.
    void Construct(Network::INetworkDataService& networkDataService,
                   std::vector<Network::IRemoteProgressLoader*> dataManager,
                   Services::CheckInternetConnectionService& checkInternetConnectionService,
                   Network::ForceGameUpdateService& forceGameUpdateService,
                   TesselClientApi::Nimbrel::NimbrelService& nimbrelService,
                   Config::NimbrelSettingsRegistry& nimbrelSettingsRegistry, Config::NetworkSettings& networkSettings,
                   engine::di::SignalBus& signalBus);
    void Dispose();

    void StartAuthorisation();
    void StartReconnectionStream();
    void TryToLogin();
    void LogInCallback(bool success);
    void LoadPlayerDataAfterAuth();
    void OnLoginFail();
    void LogInfo(const std::string& text) const;

    bool IsLoggedIn() const { return _isLoggedIn; }
    bool IsDiscovering() const { return !_authorisationStream.IsDisposed(); }
    bool IsWaitingToReconnect() const { return !_reconnectionStream.IsDisposed(); }
    // Seconds the reconnection waits before its next try.
    double RetryDelaySeconds() const;
    void SetWorkerPool(engine::WorkerPool* pool) { workerPool = pool; }
    // The blocking discovery run on the worker (tests replace it); by default
    // NimbrelService::InitServices.
    using DiscoveryCall = std::function<TesselClientApi::Nimbrel::NimbrelResponse<>(const std::string& url)>;
    void SetDiscoveryCall(DiscoveryCall call) { discoveryCall = std::move(call); }

private:
    void OnDiscoveryFailed(const std::string& reason, bool thrown);

    Network::INetworkDataService* _networkDataService = nullptr;
    Network::IRemoteProgressLoader* _dataManager = nullptr;
    Network::ForceGameUpdateService* _forceGameUpdateService = nullptr;
    TesselClientApi::Nimbrel::NimbrelService* _nimbrelService = nullptr;
    Config::NetworkSettings* _networkSettings = nullptr;
    Services::CheckInternetConnectionService* _checkInternetConnectionService = nullptr;
    Config::NimbrelSettingsRegistry* _nimbrelSettingsRegistry = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    bool _isInternetReachable = false;
    bool _isLoggedIn = false;
    engine::Subscription _timeoutStream;
    engine::Subscription _authorisationStream;
    engine::Subscription _reconnectionStream;

    engine::Subscription connectivity;
    engine::di::ScopedSignalSubscription authorisationRequest;
    engine::di::ScopedSignalSubscription appInfoReceived;
    // Whether the login in flight got a reply (the network layer reports the
    // minimal version before it calls back); no reply: it was never sent.
    bool loginReplied = false;
    int thrownFailures = 0;
    double retryAt = 0;
    engine::WorkerPool* workerPool = nullptr;
    DiscoveryCall discoveryCall;
};

}  // namespace Controllers
