#pragma once

#include <string>

// What the buy path reaches in later layers. Each is bound at start-up; an
// unbound one is skipped, so the model runs on its own in tests and tools.

// The first-purchase analytics events (the sink adds the device id).
class IModificationAnalytics {
public:
    virtual ~IModificationAnalytics() = default;
    virtual void SendFirstTechEvent(const std::string& techId) = 0;
    virtual void SendFirstBuildEvent(const std::string& buildingId) = 0;
};

// A technology that opens an age leaves the unlock to the ages screen.
class IModificationAges {
public:
    virtual ~IModificationAges() = default;
    virtual void SetDeferredTechAgeUnlock() = 0;
};

// Marks the profile as needing a save on the next tick.
class IModificationSaveRequests {
public:
    virtual ~IModificationSaveRequests() = default;
    virtual void FireSaveRequest() = 0;
};

namespace ModificationServices {

// nullptr unbinds.
void BindAnalytics(IModificationAnalytics* analytics);
void BindAges(IModificationAges* ages);
void BindSaveRequests(IModificationSaveRequests* saveRequests);

IModificationAnalytics* Analytics();
IModificationAges* Ages();
IModificationSaveRequests* SaveRequests();

}  // namespace ModificationServices
