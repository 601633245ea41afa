#pragma once

#include "engine/core/DateTime.h"
#include "engine/di/SignalBus.h"
#include "persistence/profile/ProfileRecords.h"

namespace Session {
class IPopupsController;
}

namespace Purchasing {

// The daily-bonus pack: 5 diamonds a day for 30 days from the day it is bought.
class MonthlyPack {
public:
    static constexpr const char* ModificationId = "pack_monthly";
    static constexpr int32_t DaysOfWork = 30;
    static constexpr int32_t DailyBonus = 5;

    // The record of a pack bought on localNow's day; its first claim is due at once.
    static Data::TimeExtendedIApPurchaseData NewRecord(engine::DateTime localNow);
};

// When the monthly pack is granted: adds its record to the profile and opens
// its first claim (the shop's own cell is not there to do it).
class MonthlyPackStarter {
public:
    void Construct(engine::di::SignalBus& signalBus, Session::IPopupsController& popups);
    void Initialize();
    void Dispose() { subscription = {}; }

private:
    engine::di::SignalBus* signalBus = nullptr;
    Session::IPopupsController* popups = nullptr;
    engine::di::ScopedSignalSubscription subscription;
};

}  // namespace Purchasing
