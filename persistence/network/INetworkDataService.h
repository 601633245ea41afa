#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/backend_client/DeviceLoginModel.h"
#include "persistence/network/NetworkData.h"
#include "persistence/save/IProfileUploadService.h"

namespace Data {
class PlayerData;
}

namespace Network {

// The game's access to the backend. Every call answers at most once, on the
// main thread; a refused call (offline, not logged in) answers before it
// returns. Callbacks may be empty.
class INetworkDataService : public ::Data::IProfileUploadService {
public:
    using BoolCallback = std::function<void(bool)>;
    // The record (null when the text is not a profile) and the raw text; both
    // empty on failure.
    using PlayerDataCallback =
        std::function<void(std::shared_ptr<::Data::PlayerData>, std::optional<std::string>)>;

    ~INetworkDataService() override = default;

    virtual void SendOAuthLogin(TesselClientApi::Nimbrel::Accounts::OAuthLoginModel requestData,
                                BoolCallback callback) = 0;
    virtual void SendDeviceLogin(TesselClientApi::Nimbrel::Accounts::DeviceLoginModel requestData,
                                 BoolCallback callback) = 0;
    virtual void GetPlayerData(PlayerDataCallback callback) = 0;
    void SendPlayerData(const std::string& playerData, std::function<void(bool)> callback) override = 0;
    // The record in its saved form (the game itself uploads the saved text).
    virtual void SendPlayerData(const ::Data::PlayerData& playerData, BoolCallback callback) = 0;
    // The game uses the device clock: never answered.
    virtual void GetUtcTime(std::function<void(std::optional<std::int64_t>)> callback) = 0;
    virtual void SendEvents(Data::SendEventsData requestData, BoolCallback callback) = 0;
};

}  // namespace Network
