/*
 * Supplies the device facts that login data is built from. The identifier is read once and held in
 * a function-local static behind a mutex, while model, zone and offset are asked for on each call,
 * so a changed time zone shows in the next login.
 */
#include "persistence/network/AuthHelper.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/sdk/DeviceInfo.h"

namespace Utils {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& deviceId() {
    static std::optional<std::string> id;
    return id;
}

}  // namespace

const std::string& AuthHelper::DeviceId() {
    std::lock_guard lock(Mutex());
    // Tested under the lock, so two first callers cannot both fill it. The returned reference
    // points into the kept value and holds until ResetForTests.
    if (!deviceId()) deviceId() = engine::sdk::DeviceInfo::DeviceUniqueIdentifier();
    return *deviceId();
}

std::string AuthHelper::DeviceName() { return engine::sdk::DeviceInfo::DeviceModel(); }

std::string AuthHelper::BaseUtcOffset() {
    const int64_t offset = engine::Time::Current().LocalOffsetSeconds();
    // The sign is split off first, or each part would carry its own minus: -12600 gives 12600,
    // then 03, 30 and 00, so "-03:30:00".
    const int64_t magnitude = offset < 0 ? -offset : offset;
    return fmt::format("{}{:02}:{:02}:{:02}", offset < 0 ? "-" : "", magnitude / 3600, (magnitude / 60) % 60,
                       magnitude % 60);
}

std::string AuthHelper::LocalZoneId() { return engine::sdk::DeviceInfo::TimeZoneId(); }

std::string AuthHelper::LocalZoneDisplayName() {
    const int64_t offset = engine::Time::Current().LocalOffsetSeconds();
    const int64_t magnitude = offset < 0 ? -offset : offset;
    return fmt::format("(UTC{}{:02}:{:02}) {}", offset < 0 ? "-" : "+", magnitude / 3600, (magnitude / 60) % 60,
                       LocalZoneId());
}

void AuthHelper::ResetForTests() {
    std::lock_guard lock(Mutex());
    deviceId().reset();
}

}  // namespace Utils
