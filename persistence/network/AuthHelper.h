#pragma once

#include <string>

namespace Utils {

enum class PlatformType { android = 0, apple = 1 };

// Device facts used for login and events.
class AuthHelper {
public:
    // Read on first use and kept for the process. Logs a player in: log it
    // only as Hash::Short.
    static const std::string& DeviceId();
    static std::string DeviceName();
    static std::string DeviceType() { return "android"; }
    // The local zone's offset from UTC as hh:mm:ss, a leading minus west of UTC.
    static std::string BaseUtcOffset();
    static std::string LocalZoneId();
    static std::string LocalZoneDisplayName();
    static PlatformType CurrentPlatformType() { return PlatformType::android; }

    // Tests: forget the kept identifier.
    static void ResetForTests();
};

}  // namespace Utils
