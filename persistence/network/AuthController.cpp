/*
 * Drives the start-up connection as a chain: discovery, device login, then the profile download.
 * Construct must run before StartAuthorisation, which uses the pointers it sets; an
 * AuthorisationRequest signal then starts the chain. A failed discovery, or a login that was never
 * sent, reports the game initialised and starts a one-second tick that begins again from
 * discovery. The steps share loginReplied, which tells a refused login from an unsent one, and
 * thrownFailures with retryAt, which space out the retries.
 */
#include "persistence/network/AuthController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/rx/Rx.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/backend_client/NimbrelService.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ForceGameUpdateService.h"
#include "persistence/network/INetworkDataService.h"
#include "persistence/network/IRemoteProgressLoader.h"
#include "persistence/network/NetworkDataBuilder.h"

namespace Controllers {

namespace Nimbrel = TesselClientApi::Nimbrel;

AuthController::~AuthController() { Dispose(); }

void AuthController::Construct(Network::INetworkDataService& networkDataService,
                               std::vector<Network::IRemoteProgressLoader*> dataManager,
                               Services::CheckInternetConnectionService& checkInternetConnectionService,
                               Network::ForceGameUpdateService& forceGameUpdateService,
                               Nimbrel::NimbrelService& nimbrelService,
                               Config::NimbrelSettingsRegistry& nimbrelSettingsRegistry,
                               Config::NetworkSettings& networkSettings, engine::di::SignalBus& signalBus) {
    _networkDataService = &networkDataService;
    // Only the first loader of the list is used; an empty list leaves null, which
    // LoadPlayerDataAfterAuth checks for.
    _dataManager = dataManager.empty() ? nullptr : dataManager.front();
    _checkInternetConnectionService = &checkInternetConnectionService;
    _forceGameUpdateService = &forceGameUpdateService;
    _nimbrelService = &nimbrelService;
    _nimbrelSettingsRegistry = &nimbrelSettingsRegistry;
    _networkSettings = &networkSettings;
    _signalBus = &signalBus;
    authorisationRequest = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::NetworkSignals::AuthorisationRequest>([this] { StartAuthorisation(); }));
    // TryToLogin clears this flag before each login, so it tells whether that login was answered.
    appInfoReceived = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::NetworkSignals::AppInfoReceived>([this] { loginReplied = true; }));
    connectivity.Dispose();
    connectivity = checkInternetConnectionService.GetInternetStatusAsObservable().Subscribe(
        [this](bool reachable) { _isInternetReachable = reachable; });
}

// The subscribed callbacks capture this, so all of them are ended here before the members they use
// go away.
void AuthController::Dispose() {
    _authorisationStream.Dispose();
    _timeoutStream.Dispose();
    _reconnectionStream.Dispose();
    connectivity.Dispose();
    authorisationRequest = {};
    appInfoReceived = {};
}

void AuthController::LogInfo(const std::string& text) const {
    engine::Debug::Log("<color=66aa00>[AuthService]</color> -> " + text);
}

void AuthController::StartAuthorisation() {
    const std::string url = _nimbrelSettingsRegistry->ConfigUrl();
    LogInfo("Connecting to [" + url + "]");
    // Ended before the address is checked, so an earlier discovery is dropped even when the
    // address is now empty.
    _authorisationStream.Dispose();
    if (url.empty()) {
        // No backend configured: play offline; there is nothing to retry.
        LogInfo("No backend address configured: the game runs offline");
        _signalBus->Fire(GameSignals::GameInitialized{});
        return;
    }
    // The request runs on the client's own workers and its answer is picked up
    // on the main thread; only a stand-in call (a blocking function) takes a worker.
    engine::Observable<Nimbrel::NimbrelResponse<>> answer;
    if (discoveryCall) {
        // The job takes its own copies of the call and the address, so the worker does not touch
        // the controller's members.
        auto job = [call = discoveryCall, url] { return call(url); };
        answer = workerPool ? engine::rx::Start(std::move(job), *workerPool) : engine::rx::Start(std::move(job));
    } else {
        try {
            answer = engine::rx::FromFuture(_nimbrelService->InitServices(url));
        } catch (const std::exception& error) {
            // A throw while starting the request counts like an error from the stream, so it
            // lengthens the wait too.
            OnDiscoveryFailed(error.what(), true);
            return;
        }
    }
    auto onResult = [this](const Nimbrel::NimbrelResponse<>& result) {
        // IsDiscovering reads this stream, so it turns false before the login or the retry begins.
        _authorisationStream.Dispose();
        LogInfo(fmt::format("Is connection succeeded   [{}]", result.IsSuccessed ? "True" : "False"));
        if (result.IsSuccessed) {
            thrownFailures = 0;
            TryToLogin();
            return;
        }
        // Passed as not thrown: the server did answer, so the failure count returns to 0 and the
        // next tick may already retry.
        OnDiscoveryFailed(result.ErrorMessage.empty() ? result.ResultText : result.ErrorMessage, false);
    };
    auto onError = [this](const engine::StreamError& error) {
        _authorisationStream.Dispose();
        OnDiscoveryFailed(error.Message, true);
    };
    _authorisationStream = answer.Subscribe(onResult, onError);
}

void AuthController::OnDiscoveryFailed(const std::string& reason, bool thrown) {
    LogInfo("Connection is Failed. Reason = [" + reason + "]");
    // A failure that throws is not the server's answer and would come straight
    // back: wait longer after each one in a row.
    thrownFailures = thrown ? thrownFailures + 1 : 0;
    // Comes after the count is updated, because the delay is worked out from it, and before the
    // signal, so listeners already see the controller waiting to reconnect.
    StartReconnectionStream();
    _signalBus->Fire(GameSignals::GameInitialized{});
}

double AuthController::RetryDelaySeconds() const {
    if (thrownFailures == 0) return 0;
    // Doubles with each throw in a row: the first waits 1 s, the sixth 32 s, and the seventh would
    // wait 64 s but is cut to 60.
    return std::min(MaxRetryDelaySeconds, std::pow(2.0, thrownFailures - 1));
}

void AuthController::StartReconnectionStream() {
    // Replaces any earlier tick, so two retry loops never run side by side.
    _reconnectionStream.Dispose();
    retryAt = engine::Time::RealtimeSinceStartup() + RetryDelaySeconds();
    _reconnectionStream =
        engine::rx::Interval(1.0, engine::rx::TimeKind::Unscaled).Subscribe([this](int64_t) {
            // The tick keeps running while the device is offline, so the retry comes on the first
            // tick that finds it reachable and the delay over.
            if (!_isInternetReachable || _isLoggedIn) return;
            // The small margin keeps a rounding error from putting off a tick that lands right on
            // retryAt by another whole second.
            if (engine::Time::RealtimeSinceStartup() + 1e-9 < retryAt) return;
            // Must come before the new attempt: that attempt may fail at once and start its own
            // tick, which a later dispose would end.
            _reconnectionStream.Dispose();
            StartAuthorisation();
        });
}

void AuthController::TryToLogin() {
    const std::string& deviceId = Utils::AuthHelper::DeviceId();
    LogInfo("<color=#ffffff>Try login to backend by with DeviceId: " + engine::Hash::Short(deviceId) + "</color>");
    // Cleared before sending, so a reply to an earlier login is not taken for a reply to this one.
    loginReplied = false;
    _networkDataService->SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(deviceId),
                                         [this](bool success) { LogInCallback(success); });
}

void AuthController::LogInCallback(bool success) {
    LogInfo(std::string("Login to backed result ") + (success ? "SUCCESSED" : "FAILED"));
    if (!loginReplied) {
        // Not sent (no connection): the server's minimal version is unknown,
        // which blocks nothing. The game starts; the login is tried again
        // once the device is online.
        LogInfo("Login was not sent: no connection. The game starts without the backend");
        _signalBus->Fire(GameSignals::GameInitialized{});
        // The retry goes through StartAuthorisation, so discovery is repeated before the login is.
        StartReconnectionStream();
        return;
    }
    // Checked before success, so an outdated game goes no further even if the login was accepted:
    // it is not marked as logged in and no profile is requested.
    if (_forceGameUpdateService->IsOutdated()) {
        _signalBus->Fire(GameSignals::PlayerProfileLoaded{});
        return;
    }
    if (!success) {
        OnLoginFail();
        return;
    }
    // Set before loading; from here on a reconnection tick would return without doing anything.
    _isLoggedIn = true;
    _reconnectionStream.Dispose();
    LoadPlayerDataAfterAuth();
}

void AuthController::OnLoginFail() {
    _timeoutStream.Dispose();
    // The profile is still requested once the timeout has passed, although _isLoggedIn stays
    // false. A repeated failure restarts the wait instead of adding a second timer.
    _timeoutStream = engine::rx::Timer(_networkSettings->LoginTimeoutSeconds(), engine::rx::TimeKind::Unscaled)
                         .Subscribe([this](int64_t) {
                             LogInfo("Loading remote data failed. Start game with empty progress");
                             LoadPlayerDataAfterAuth();
                         });
}

void AuthController::LoadPlayerDataAfterAuth() {
    LogInfo("LoadPlayerDataAfterAuth");
    if (_dataManager) _dataManager->GetRemoteProgressDate();
}

}  // namespace Controllers
