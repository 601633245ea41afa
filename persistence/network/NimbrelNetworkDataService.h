#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/json/JsonSerializer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/rx/Subscription.h"
#include "persistence/backend_client/NimbrelResponse.h"
#include "persistence/backend_client/UserContext.h"
#include "persistence/network/INetworkDataService.h"

namespace engine::di {
class SignalBus;
}
namespace TesselClientApi::Nimbrel {
class NimbrelService;
}
namespace Services {
class CheckInternetConnectionService;
}
namespace Data {
class DebugSettings;
}
namespace engine {
class WorkerPool;
}

namespace Network {

// The backend operations the game uses: refused at once when offline or not
// logged in, otherwise run on a worker and answered on the main thread. The
// login answer becomes the role, minimal-version and game-initialised signals.
class NimbrelNetworkDataService final : public INetworkDataService {
public:
    using ProfileReader = std::function<std::shared_ptr<::Data::PlayerData>(const std::string&)>;

    NimbrelNetworkDataService() = default;
    ~NimbrelNetworkDataService() override;
    NimbrelNetworkDataService(const NimbrelNetworkDataService&) = delete;
    NimbrelNetworkDataService& operator=(const NimbrelNetworkDataService&) = delete;

    // The debug settings may be absent (an empty list).
    void Construct(engine::di::SignalBus& signalBus, TesselClientApi::Nimbrel::NimbrelService& nimbrelService,
                   Services::CheckInternetConnectionService& checkInternetConnectionService,
                   std::vector<::Data::DebugSettings*> debugSettings);
    void Dispose();

    void SendOAuthLogin(TesselClientApi::Nimbrel::Accounts::OAuthLoginModel requestData,
                        BoolCallback callback) override;
    void SendDeviceLogin(TesselClientApi::Nimbrel::Accounts::DeviceLoginModel requestData,
                         BoolCallback callback) override;
    void GetPlayerData(PlayerDataCallback callback) override;
    void SendPlayerData(const std::string& playerData, std::function<void(bool)> callback) override;
    void SendPlayerData(const ::Data::PlayerData& playerData, BoolCallback callback) override;
    void GetUtcTime(std::function<void(std::optional<std::int64_t>)> callback) override;
    void SendEvents(Data::SendEventsData requestData, BoolCallback callback) override;

    // A JSON text read as T; nothing, with the reason logged under tag, when it is not one.
    template <typename T>
    static std::optional<T> Deserialize(const std::string& message, const std::string& tag) {
        T value{};
        const engine::json::JsonResult read = engine::json::JsonSerializer::ReadWithTypeDefaults(message, value);
        if (read) return value;
        LogDeserializeFailure(tag, engine::reflect::TypeInfo::Of<T>().Name(), read.Message);
        return std::nullopt;
    }

    bool IsLog() const;
    void LogInfo(const std::string& text) const;
    // The login-answer handler: role, minimal version, state, callback, then game initialised.
    std::function<void(bool, const std::string&, TesselClientApi::Nimbrel::Accounts::Role,
                       std::optional<TesselClientApi::Nimbrel::Accounts::AppInfo>)>
    LoginCallback(BoolCallback callback);

    // How a downloaded profile text becomes a record (the profile owner's
    // parser); without one the download answers the raw text only.
    void SetProfileReader(ProfileReader reader) { profileReader = std::move(reader); }

    bool IsInitialized() const { return _initialized; }
    bool IsInternetReachable() const { return _isInternetReachable; }

private:
    static void LogDeserializeFailure(const std::string& tag, const std::string& typeName, const std::string& message);
    void Login(engine::Observable<TesselClientApi::Nimbrel::NimbrelResponse<TesselClientApi::Nimbrel::Accounts::UserContext>>
                   call,
               BoolCallback callback);
    // Subscriptions of calls still waiting for their answer.
    void Keep(engine::Subscription subscription);

    TesselClientApi::Nimbrel::NimbrelService* _nimbrelService = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    const ::Data::DebugSettings* _debugSettings = nullptr;
    bool _initialized = false;
    Services::CheckInternetConnectionService* _checkInternetConnectionService = nullptr;
    bool _isInternetReachable = false;

    engine::Subscription connectivity;
    engine::CompositeDisposable calls;
    ProfileReader profileReader;
};

}  // namespace Network
