#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel::Accounts {

// The device login request body, members in wire order.
struct DeviceLoginModel {
    std::string DeviceId;
    std::string DeviceType;
    std::string DeviceName;
    std::string AdvertisingId;
    std::string BaseUtcOffset;  // hh:mm:ss, a leading minus west of UTC
    std::string LocalZoneId;
    std::string LocalZoneDisplayName;
    std::string AppVersion;  // major.minor.build
};

// The social login request body: the provider and its token, then the device members.
struct OAuthLoginModel {
    std::string AuthSystem;
    std::string Token;
    std::string DeviceId;
    std::string DeviceType;
    std::string DeviceName;
    std::string AdvertisingId;
    std::string BaseUtcOffset;
    std::string LocalZoneId;
    std::string LocalZoneDisplayName;
    std::string AppVersion;
};

struct AppInfo {
    // The lowest game build the server still accepts.
    std::int32_t MinimalVersion = 0;
};

enum class Role { Player = 0, Tester = 1 };

// The login reply body.
struct UserLoggedModel {
    std::string Token;
    std::optional<Accounts::AppInfo> AppInfo;
};

std::string ToJson(const DeviceLoginModel& model);
std::string ToJson(const OAuthLoginModel& model);

}  // namespace TesselClientApi::Nimbrel::Accounts

namespace TesselClientApi::Nimbrel {
template <>
struct ReplyReader<Accounts::UserLoggedModel> {
    static std::optional<std::string> Read(std::string_view text, Accounts::UserLoggedModel& value);
};
}  // namespace TesselClientApi::Nimbrel
