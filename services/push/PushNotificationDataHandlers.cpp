/*
 * Turns a settings row and a repeat number into a delay in seconds, with -1 for none.
 * GetDelaySeconds takes the kind's own delay, adds the repeat intervals and then applies the row's
 * offset.
 */
#include "services/push/PushNotificationDataHandlers.h"

#include <algorithm>
#include <limits>

#include "engine/core/Clock.h"
#include "framework/config/GeneralSettingsRegistry.h"

namespace Services::PushNotifications::Handlers {

namespace {

// Delays are ints on the platform side; a week of seconds fits many times over.
int Clamp(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int AbstractPushNotificationDataHandler::GetDelaySeconds(const ::Data::LocalPushNotificationSettings& row,
                                                         int repeatedTimes) {
    // Stored first because AddOffsetToDelay reads the row from this member.
    settings = row;
    int64_t delay = GetDelay();
    if (delay <= 0) return -1;
    // With a delay of 1 and an Interval of 86400, repeat 2 comes to 172801. Without an interval
    // all repeats share one delay.
    if (repeatedTimes > 0 && settings.Interval > 0) delay += static_cast<int64_t>(repeatedTimes) * settings.Interval;
    const int result = AddOffsetToDelay(delay);
    return result <= 0 ? -1 : result;
}

// DelayBefore wins when both offsets are set. With 600 of it, a delay of 1000 becomes 400, while
// 500 drops to 0 and gives -1. A negative DelayAfter changes nothing.
int AbstractPushNotificationDataHandler::AddOffsetToDelay(int64_t delay) const {
    int64_t result = delay;
    if (settings.DelayBefore > 0)
        result = std::clamp<int64_t>(delay - settings.DelayBefore, 0, std::max<int64_t>(delay, 0));
    else if (settings.DelayAfter >= 0)
        result = delay + settings.DelayAfter;
    return result <= 0 ? -1 : Clamp(result);
}

// Both end hours are allowed in full. With 9 and 21, 21:59 stays, 22:30 moves to 09:00:01 the next
// day and 03:00 to 09:00:01 the same day.
int AbstractPushNotificationDataHandler::ModifyDelayByRange(int delay) const {
    const int start = generalSettings ? generalSettings->PushAllowedStartHours : 0;
    const int end = generalSettings ? generalSettings->PushAllowedEndHours : 23;
    const engine::DateTime now = engine::Time::Current().Now();
    const engine::DateTime scheduled = now.AddSeconds(delay);
    const int hour = scheduled.Hour();
    engine::DateTime target;
    if (hour < start)
        target = GetMorningDateTime(scheduled, 0);
    else if (hour <= end)
        return delay < 0 ? -1 : delay;
    else
        target = GetMorningDateTime(scheduled, 1);
    // Measured from now, not from the scheduled time, because the result is a delay again.
    const int64_t seconds = static_cast<int64_t>((target - now).TotalSeconds());
    return seconds < 0 ? -1 : Clamp(seconds);
}

engine::DateTime AbstractPushNotificationDataHandler::GetMorningDateTime(engine::DateTime scheduledDateTime,
                                                                         int daysPass) const {
    const int start = generalSettings ? generalSettings->PushAllowedStartHours : 0;
    return scheduledDateTime.Date().AddDays(daysPass).AddSeconds(start * 3600.0 + 1);
}

}  // namespace Services::PushNotifications::Handlers
