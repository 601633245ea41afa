/*
 * Records and logs each notification before passing it to the platform handler, and empties the
 * record when everything is cancelled.
 */
#include "services/push/LocalPushNotificationService.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/text/DateTimeFormatter.h"

namespace Services::PushNotifications {

void LocalPushNotificationService::Log(const std::string& msg) { engine::Debug::Log("[LocalPushNotifications]" + msg); }

void LocalPushNotificationService::Schedule(const NotificationData* data) {
    if (!data) return;
    // This clock time is only for the log; the handler gets the delay and works out its own
    // moment.
    const engine::DateTime at = engine::Time::Current().Now().AddSeconds(data->DelaySeconds);
    Log(" scheduled " + data->ChannelId + " on " + engine::text::ToString(at));
    scheduled.push_back(*data);
    handler.Schedule(*data);
}

void LocalPushNotificationService::ClearNotifications() {
    Log(" Cleared " + std::to_string(scheduled.size()) + " notifications");
    scheduled.clear();
    handler.ClearNotifications();
}

// Nothing leaves the list when its time passes, so notifications already shown are counted until
// the next clearing.
int LocalPushNotificationService::SchedulesCountByType(const std::string& id) const {
    return static_cast<int>(
        std::count_if(scheduled.begin(), scheduled.end(), [&](const NotificationData& d) { return d.ChannelId == id; }));
}

}  // namespace Services::PushNotifications
