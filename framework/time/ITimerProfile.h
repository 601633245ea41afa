#pragma once

#include <cstdint>

// The two fields of the player's profile that Timer reads and writes. The
// profile's owner implements it over the current record; Timer only borrows it.
class ITimerProfile {
public:
    virtual ~ITimerProfile() = default;

    // Set once the first-launch event has been raised for this profile.
    virtual bool GetFirstLaunchPrefs() const = 0;
    virtual void SetFirstLaunchPrefs(bool value) = 0;
    // Unix milliseconds of the last save or pause; 0 when none is pending.
    virtual int64_t GetShutdownTimeStamp() const = 0;
    virtual void SetShutdownTimeStamp(int64_t value) = 0;
};
