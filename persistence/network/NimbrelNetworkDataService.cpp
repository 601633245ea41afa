/*
 * Turns the backend client's futures into callbacks for the game. Before reaching the backend a
 * request checks reachability and, apart from the two logins, that a login has succeeded; a
 * refused request answers its callback before the method returns. Otherwise reply and error go
 * through the same deliver function, so a call that threw looks to the callback like an ordinary
 * failed reply. Waiting subscriptions sit in calls until Dispose clears them. Login answers set
 * _initialized, so a login must succeed before profile or event traffic passes.
 */
#include "persistence/network/NimbrelNetworkDataService.h"

#include <fmt/format.h>

#include <future>
#include <memory>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Rx.h"
#include "framework/config/DebugSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/backend_client/NimbrelService.h"
#include "framework/log/Log.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/profile/ProfileFields.h"

namespace Network {

namespace Nimbrel = TesselClientApi::Nimbrel;
using Nimbrel::Accounts::UserContext;

namespace {

// A call that threw on the worker is answered like a failed reply.
template <typename R>
R FailedWith(const std::string& message) {
    // Value keeps what default construction gives it, because handlers such as Login's read
    // response.Value on failure too.
    R response;
    response.IsSuccessed = false;
    response.ErrorMessage = message;
    response.StatusCode = Nimbrel::Responses::ExceptionStatus;
    return response;
}

// The request runs on the client's own workers; its answer is picked up on
// the main thread, so no shared worker waits on the network.
template <typename R>
engine::Observable<R> Answer(std::future<R> call) {
    return engine::rx::FromFuture(std::move(call));
}

}  // namespace

// The reply handlers capture this, so their subscriptions have to end before the members are
// destroyed.
NimbrelNetworkDataService::~NimbrelNetworkDataService() { Dispose(); }

void NimbrelNetworkDataService::Construct(engine::di::SignalBus& signalBus, Nimbrel::NimbrelService& nimbrelService,
                                          Services::CheckInternetConnectionService& checkInternetConnectionService,
                                          std::vector<::Data::DebugSettings*> debugSettings) {
    _signalBus = &signalBus;
    _nimbrelService = &nimbrelService;
    _checkInternetConnectionService = &checkInternetConnectionService;
    // Only the first entry is used. An empty list leaves null, which IsLog reports as logging off.
    _debugSettings = debugSettings.empty() ? nullptr : debugSettings.front();
    // A repeated Construct ends the earlier status feed before it follows the new one. The flag
    // starts as false, so requests are refused until the feed first reports true.
    connectivity.Dispose();
    connectivity = checkInternetConnectionService.GetInternetStatusAsObservable().Subscribe(
        [this](bool reachable) { _isInternetReachable = reachable; });
}

// The two state flags keep their last values; reachability stops following the network until
// Construct subscribes again.
void NimbrelNetworkDataService::Dispose() {
    connectivity.Dispose();
    calls.Clear();
}

void NimbrelNetworkDataService::Keep(engine::Subscription subscription) {
    // A subscription that is already disposed has nothing left to cancel, so it is not stored.
    if (!subscription.IsDisposed()) calls.Add(std::move(subscription));
}

bool NimbrelNetworkDataService::IsLog() const { return _debugSettings && _debugSettings->ShowLog(); }

void NimbrelNetworkDataService::LogInfo(const std::string& text) const {
    engine::Debug::Log("<color=CCCC33>[NetworkDataService]</color> -> " + text);
}

void NimbrelNetworkDataService::SendDeviceLogin(Nimbrel::Accounts::DeviceLoginModel requestData,
                                                BoolCallback callback) {
    // The device id logs the player in: only its short hash goes to the log.
    LogInfo(fmt::format("SendDeviceLogin() [{}], [{}], [{}], [{}]", engine::Hash::Short(requestData.DeviceId),
                        requestData.DeviceName, requestData.DeviceType, requestData.AppVersion));
    // Only reachability counts here, since this call is what makes _initialized true. A refusal
    // bypasses LoginCallback: the callback gets false, but no role, version or GameInitialized
    // signal is fired and _initialized stays as it was.
    if (!_isInternetReachable) {
        if (callback) callback(false);
        return;
    }
    // requestData is moved away here, so the logging above has to come first.
    Login(Answer(_nimbrelService->AccountService().DeviceLoginAsync(std::move(requestData))), std::move(callback));
}

void NimbrelNetworkDataService::SendOAuthLogin(Nimbrel::Accounts::OAuthLoginModel requestData,
                                               BoolCallback callback) {
    if (!_isInternetReachable) {
        if (callback) callback(false);
        return;
    }
    // AuthSystem is read before the next statement moves requestData into the request.
    LogInfo("SendSocialLogin() " + requestData.AuthSystem);
    Login(Answer(_nimbrelService->AccountService().OAuthLoginAsync(std::move(requestData))), std::move(callback));
}

void NimbrelNetworkDataService::Login(engine::Observable<Nimbrel::NimbrelResponse<UserContext>> call,
                                      BoolCallback callback) {
    // deliver is copied into both the reply and the error handler, so the answer function is
    // shared through a pointer instead of being duplicated. The decltype only names the long
    // std::function type; its LoginCallback(nullptr) is never executed.
    auto answer = std::make_shared<decltype(LoginCallback(nullptr))>(LoginCallback(std::move(callback)));
    auto deliver = [answer](const Nimbrel::NimbrelResponse<UserContext>& response) {
        (*answer)(response.IsSuccessed, response.ResultText, response.Value.Role, response.Value.AppInfo);
    };
    Keep(std::move(call)
             .Subscribe(deliver, [deliver](const engine::StreamError& error) {
                 // A login that throws still runs the whole LoginCallback: role and version come
                 // from the default Value, _initialized becomes false, the callback gets false,
                 // and GameInitialized is fired.
                 deliver(FailedWith<Nimbrel::NimbrelResponse<UserContext>>(error.Message));
             }));
}

std::function<void(bool, const std::string&, Nimbrel::Accounts::Role, std::optional<Nimbrel::Accounts::AppInfo>)>
NimbrelNetworkDataService::LoginCallback(BoolCallback callback) {
    // The returned function uses this, so it must not be called after the service is gone. Login
    // meets that by keeping the subscription in calls.
    return [this, callback = std::move(callback)](bool succeeded, const std::string& /*resultText*/,
                                                   Nimbrel::Accounts::Role role,
                                                   std::optional<Nimbrel::Accounts::AppInfo> appInfo) {
        LogInfo(fmt::format("LoginCallback : succeeded = {}, role = {}", succeeded ? "True" : "False",
                            role == Nimbrel::Accounts::Role::Tester ? "Tester" : "Player"));
        _signalBus->Fire(Signals::NetworkSignals::SetUserRole(role));
        // Without app info the version sent is 0; with a MinimalVersion of 120 it is 120.
        _signalBus->Fire(Signals::NetworkSignals::AppInfoReceived(appInfo ? appInfo->MinimalVersion : 0));
        // Set before the callback, so a callback that gets true can request the profile straight
        // away. It follows the latest answer: a failed second login closes what an earlier success
        // had opened.
        _initialized = succeeded;
        if (callback) callback(succeeded);
        // Comes last and fires for failed logins too, so listeners must not take it as proof of a
        // login.
        _signalBus->Fire(GameSignals::GameInitialized{});
    };
}

void NimbrelNetworkDataService::GetPlayerData(PlayerDataCallback callback) {
    LogInfo("GetPlayerData");
    // To the caller a refusal looks the same as a failed download: a null record and no text.
    if (!_isInternetReachable || !_initialized) {
        if (callback) callback(nullptr, std::nullopt);
        return;
    }
    auto deliver = [this, callback](const Nimbrel::NimbrelResponse<Nimbrel::Game::PlayerDataContext>& response) {
        std::shared_ptr<::Data::PlayerData> record;
        // The record stays null when the reply failed, when no reader was set, or when the reader
        // itself returned null.
        if (response.IsSuccessed && profileReader) record = profileReader(response.Value.RawPlayerData);
        LogInfo(fmt::format("GetPlayerData: [{}] + playerData: [{}]", response.IsSuccessed ? "True" : "False",
                            record ? "True" : "False"));
        if (!callback) return;
        // A null record together with text means the download worked but gave no record; a null
        // record with nullopt means there was no successful download. Callers need both arguments
        // to tell these apart.
        if (response.IsSuccessed)
            callback(record, response.Value.RawPlayerData);
        else
            callback(nullptr, std::nullopt);
    };
    Keep(Answer(_nimbrelService->GameService().Load())
             .Subscribe(deliver, [deliver](const engine::StreamError& error) {
                 deliver(FailedWith<Nimbrel::NimbrelResponse<Nimbrel::Game::PlayerDataContext>>(error.Message));
             }));
}

void NimbrelNetworkDataService::SendPlayerData(const std::string& playerData, std::function<void(bool)> callback) {
    LogInfo(fmt::format("SendPlayerData :{} / {}", _isInternetReachable ? "True" : "False",
                        _initialized ? "True" : "False"));
    if (!_isInternetReachable || !_initialized) {
        LogInfo("[NimbrelNetworkDataService] sending player data problems");
        if (callback) callback(false);
        return;
    }
    auto deliver = [this, callback](const Nimbrel::NimbrelResponse<>& response) {
        LogInfo(fmt::format("SendPlayerData Complete: {}", response.IsSuccessed ? "True" : "False"));
        if (callback) callback(response.IsSuccessed);
    };
    // The version sent is the compiled-in ModelVersion, not one read from the text, so callers
    // have to pass text in that model's form.
    Keep(Answer(_nimbrelService->GameService().SaveRaw(static_cast<std::uint32_t>(::Data::PlayerData::ModelVersion),
                                                         playerData))
             .Subscribe(deliver, [deliver](const engine::StreamError& error) {
                 deliver(FailedWith<Nimbrel::NimbrelResponse<>>(error.Message));
             }));
}

namespace {

// The record in the saved form the backend stores, as it stands.
PlayerDataHandler::SerializedData SavedFormOf(const ::Data::PlayerData& record) {
    PlayerDataHandler::SerializedData saved;
// Applied by the profile field list, it copies one field of the same name; an entry (int, Coins)
// would expand to saved.Coins = record.Coins. The type argument is not used.
#define BRAMBLEHOLT_UPLOAD_FIELD(type, name) saved.name = record.name;
    BRAMBLEHOLT_PROFILE_FIELDS(BRAMBLEHOLT_UPLOAD_FIELD, BRAMBLEHOLT_PROFILE_NONE)
#undef BRAMBLEHOLT_UPLOAD_FIELD
    saved.CompletedQuests = record.CompletedQuests;
    // These assignments stand outside the list: the device type is saved as its name, and
    // LocalUserID goes into UserID.
    saved.DeviceType = ::DeviceTypeName(record.DeviceType);
    saved.UserID = record.LocalUserID;
    saved.GoogleUserID = record.GoogleUserID;
    return saved;
}

}  // namespace

void NimbrelNetworkDataService::SendPlayerData(const ::Data::PlayerData& playerData, BoolCallback callback) {
    LogInfo(fmt::format("SendPlayerData :{} / {}", _isInternetReachable ? "True" : "False",
                        _initialized ? "True" : "False"));
    if (!_isInternetReachable || !_initialized) {
        LogInfo("[NimbrelNetworkDataService] sending player data problems");
        if (callback) callback(false);
        return;
    }
    auto deliver = [callback](const Nimbrel::NimbrelResponse<>& response) {
        if (callback) callback(response.IsSuccessed);
    };
    // The saved form is built before Save is called, so the request is not handed the live record
    // itself.
    Keep(Answer(_nimbrelService->GameService().Save(static_cast<std::uint32_t>(::Data::PlayerData::ModelVersion),
                                                      SavedFormOf(playerData)))
             .Subscribe(deliver, [deliver](const engine::StreamError& error) {
                 deliver(FailedWith<Nimbrel::NimbrelResponse<>>(error.Message));
             }));
}

void NimbrelNetworkDataService::LogDeserializeFailure(const std::string& tag, const std::string& typeName,
                                                      const std::string& message) {
    // The parser quotes the text near an error: keep the message's contents out of the log.
    std::string reason = message;
    // Cuts from the marker onwards: "bad value; last read abc" is logged as "bad value". A message
    // without the marker is logged whole.
    if (const std::size_t quoted = reason.find("; last read"); quoted != std::string::npos) reason.resize(quoted);
    Utils::Log().Custom("[" + tag + "] deserialize EXCEPTION " + typeName + " : " + reason).PrintError(false);
}

// The game keeps to the device clock: the answer is "no server time", at once.
void NimbrelNetworkDataService::GetUtcTime(std::function<void(std::optional<std::int64_t>)> callback) {
    if (callback) callback(std::nullopt);
}

void NimbrelNetworkDataService::SendEvents(Data::SendEventsData requestData, BoolCallback callback) {
    // Events are not queued here. After false, whether from a refusal or a failed reply, a caller
    // that wants to retry needs its own copy.
    if (!_isInternetReachable || !_initialized) {
        if (callback) callback(false);
        return;
    }
    // Counted now because Events is moved into the request below, while the reply handler still
    // reports the number.
    const std::size_t count = requestData.Events.size();
    auto deliver = [this, callback, count](const Nimbrel::NimbrelResponse<>& response) {
        if (!response.IsSuccessed)
            LogInfo(fmt::format("SendEvents Failed, queue: {}, Message = [{}]", count, response.ResultText));
        if (callback) callback(response.IsSuccessed);
    };
    Keep(Answer(_nimbrelService->EventsService().SendEvents(std::move(requestData.Events)))
             .Subscribe(deliver, [deliver](const engine::StreamError& error) {
                 deliver(FailedWith<Nimbrel::NimbrelResponse<>>(error.Message));
             }));
}

}  // namespace Network
