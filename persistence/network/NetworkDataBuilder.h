/*
 * Stateless functions that turn login input and event texts into the bodies the network service
 * sends.
 */
#pragma once

#include <string>
#include <vector>

#include "persistence/backend_client/DeviceLoginModel.h"
#include "persistence/network/NetworkData.h"

namespace Network {

// Request bodies.
class NetworkDataBuilder {
public:
    // The advertising id is passed through unchecked, so an empty one stays empty.
    static TesselClientApi::Nimbrel::Accounts::DeviceLoginModel CreateDeviceLogInData(const std::string& advertisingId);
    // The model holds the token, a credential, and must stay out of logs.
    static TesselClientApi::Nimbrel::Accounts::OAuthLoginModel CreateClientLoginData(const std::string& token);
    static Data::SendEventsData CreateSaveEventsData(const std::vector<std::string>& events);
    // "major.minor.build" of this build.
    static std::string AppVersionText();
};

}  // namespace Network
