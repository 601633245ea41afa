#pragma once

#include <optional>
#include <string>

namespace engine::sdk {

// Device facts a phone platform would give. On Linux the identifier is
// derived from the machine id (never the machine id itself); tests set it.
class DeviceInfo {
public:
    // The empty text when the machine has no id.
    static std::string DeviceUniqueIdentifier();
    static std::string DeviceModel();
    // The system's name and release ("Linux 6.1.0-18-amd64").
    static std::string OperatingSystem();
    // The local zone's name ("Europe/Berlin"), "UTC" when unknown.
    static std::string TimeZoneId();

    // Tests: a fixed identifier (nothing returns to the machine's).
    static void SetDeviceUniqueIdentifierForTests(std::optional<std::string> id);
};

}  // namespace engine::sdk
