/*
 * Answers questions about the device from Linux system files, uname and environment variables,
 * reading them afresh on each call. Every lookup falls through a list of sources, where an empty
 * string means "try the next one". Only the identifier can be overridden, and that value is shared
 * by all threads under one mutex.
 */
#include "engine/sdk/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/crypto/Hash.h"

namespace engine::sdk {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& Override() {
    static std::optional<std::string> id;
    return id;
}

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    // A file that is missing or unreadable gives an empty line, not an error.
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::string DeviceInfo::DeviceUniqueIdentifier() {
    {
        std::lock_guard lock(Mutex());
        if (Override()) return *Override();
    }
    std::string machineId = FirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = FirstLine("/var/lib/dbus/machine-id");
    // Hashing an empty machine id would give every such machine the same identifier for this game,
    // so callers get an empty string instead.
    if (machineId.empty()) return "";
    // The machine id is meant to stay on the machine: hand out a per-game derivation.
    const std::string source = machineId + ":" + Application::Identifier();
    return Hash::Sha256Hex(AsBytes(source));
}

std::string DeviceInfo::DeviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.machine;
}

std::string DeviceInfo::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::TimeZoneId() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string zone = tz;
        // TZ may start with a colon: ":Europe/Paris" becomes "Europe/Paris", and a lone ":" falls
        // through to the files.
        if (zone.front() == ':') zone.erase(0, 1);
        if (!zone.empty()) return zone;
    }
    std::string zone = FirstLine("/etc/timezone");
    if (!zone.empty()) return zone;
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string text = target.string();
        const auto at = text.find("zoneinfo/");
        // 9 is the length of "zoneinfo/", so "/usr/share/zoneinfo/Europe/Paris" gives
        // "Europe/Paris".
        if (at != std::string::npos) return text.substr(at + 9);
    }
    return "UTC";
}

// Passing nullopt brings back the identifier derived from the machine.
void DeviceInfo::SetDeviceUniqueIdentifierForTests(std::optional<std::string> id) {
    std::lock_guard lock(Mutex());
    Override() = std::move(id);
}

}  // namespace engine::sdk
