/*
 * Lets the scheduling code ask how many notifications a channel already has. The answers come from
 * a list of copies held in memory, without asking the platform.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/services/IPushNotificationHandler.h"
#include "services/push/NotificationData.h"

namespace Services::PushNotifications {

// Keeps what was scheduled since the last clearing and hands it to the platform.
class LocalPushNotificationService {
public:
    explicit LocalPushNotificationService(IPushNotificationHandler& handler) : handler(handler) {}

    void Schedule(const NotificationData* data);
    void ClearNotifications();
    int SchedulesCountByType(const std::string& id) const;
    bool IsNotificationDataScheduled(const std::string& channelId) const { return SchedulesCountByType(channelId) > 0; }
    bool IsNotificationDataScheduledMoreThanOnce(const std::string& channelId) const {
        return SchedulesCountByType(channelId) > 1;
    }
    bool IsAnyNotificationDataScheduled() const { return !scheduled.empty(); }
    // This is the live list, so a later Schedule or ClearNotifications can invalidate iterators
    // into it.
    const std::vector<NotificationData>& Scheduled() const { return scheduled; }

    static void Log(const std::string& msg);

private:
    // Not owned; it must outlive the service.
    IPushNotificationHandler& handler;
    // Kept in scheduling order, with duplicates, since the counts depend on them.
    std::vector<NotificationData> scheduled;
};

}  // namespace Services::PushNotifications
