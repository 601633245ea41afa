/*
 * Assembles request bodies from caller input, AuthHelper's device facts and the build's version.
 * Each call fills a fresh model and returns it by value, so nothing is shared between requests.
 */
#include "persistence/network/NetworkDataBuilder.h"

#include <fmt/format.h>

#include "framework/context/AppVersion.h"
#include "persistence/network/AuthHelper.h"

namespace Network {

using Utils::AuthHelper;

std::string NetworkDataBuilder::AppVersionText() {
    // Major 1, minor 4 and build 210 give "1.4.210". The last part is the number that
    // ForceGameUpdateService starts from as the current build.
    return fmt::format("{}.{}.{}", AppVersion::Major, AppVersion::Minor, AppVersion::Build);
}

TesselClientApi::Nimbrel::Accounts::DeviceLoginModel NetworkDataBuilder::CreateDeviceLogInData(
    const std::string& advertisingId) {
    TesselClientApi::Nimbrel::Accounts::DeviceLoginModel model;
    // Here the identifier goes in whole, not hashed, so the finished model must not be logged.
    model.DeviceId = AuthHelper::DeviceId();
    model.DeviceType = AuthHelper::DeviceType();
    model.DeviceName = AuthHelper::DeviceName();
    model.AdvertisingId = advertisingId;
    model.BaseUtcOffset = AuthHelper::BaseUtcOffset();
    model.LocalZoneId = AuthHelper::LocalZoneId();
    model.LocalZoneDisplayName = AuthHelper::LocalZoneDisplayName();
    model.AppVersion = AppVersionText();
    return model;
}

TesselClientApi::Nimbrel::Accounts::OAuthLoginModel NetworkDataBuilder::CreateClientLoginData(const std::string& token) {
    TesselClientApi::Nimbrel::Accounts::OAuthLoginModel model;
    // The token identifies the player here, so this body carries no device identifier, zone or
    // version.
    model.Token = token;
    model.DeviceType = AuthHelper::DeviceType();
    model.DeviceName = AuthHelper::DeviceName();
    return model;
}

Data::SendEventsData NetworkDataBuilder::CreateSaveEventsData(const std::vector<std::string>& events) {
    // Copies the texts in their order; an empty list gives an empty upload.
    return Data::SendEventsData{events};
}

}  // namespace Network
