#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

class ITimerProfile;

namespace Session {

// One running monthly pack as the daily claim reads it.
struct MonthPackState {
    // Position in the profile's list; the claim popup is set up with it.
    std::size_t Index = 0;
    engine::DateTime StartDate;
    engine::DateTime LastAddDate;
    int32_t DaysOfWork = 0;
};

// What the session controller needs of the profile's owner. Implemented over
// the real profile where the profile lives.
class ISessionProfile {
public:
    virtual ~ISessionProfile() = default;

    // The start-up load (true) or the load of the chosen server copy (false).
    // False when a stored profile could not be read; a new one is then in place.
    virtual bool LoadData(bool isLocalProgress) = 0;
    virtual void NewProgressInit(bool needInitInventory) = 0;
    // Set by the loader once a profile is in place.
    virtual bool IsProgressInit() const = 0;
    // "TRUE" when a stored local profile was read.
    virtual std::string LocalProgressLoaded() const = 0;

    virtual bool FirstLaunch() const = 0;
    virtual void SetFirstLaunch(bool value) = 0;
    virtual void SetSessionStartTimeStamp(const std::string& text) = 0;
    virtual void SetRegistrationTimeStamp(const std::string& text) = 0;
    virtual void SetLastSessionTimeStamp(const std::string& text) = 0;
    virtual void SetLastBoostDate(const std::string& text) = 0;
    virtual bool AudioActive() const = 0;
    // Reports the install.
    virtual void InstallEvent() = 0;

    // The clock's view of the same profile; it stays valid while this does.
    virtual ITimerProfile& TimerProfile() = 0;

    // Nothing when the profile has no list.
    virtual std::optional<std::vector<MonthPackState>> MonthPacks() const = 0;
    // Removes the entries at these positions (ascending).
    virtual void RemoveMonthPacks(const std::vector<std::size_t>& indices) = 0;
};

}  // namespace Session
