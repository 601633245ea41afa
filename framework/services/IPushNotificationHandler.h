/*
 * Sets the contract for scheduling and clearing local notifications; NotificationData is just
 * forward-declared, so an implementation that reads it needs the full type.
 */
#pragma once

namespace Services::PushNotifications {

class NotificationData;

// The platform's local notifications.
class IPushNotificationHandler {
public:
    virtual ~IPushNotificationHandler() = default;
    virtual void Schedule(const NotificationData& data) = 0;
    virtual void ClearNotifications() = 0;
};

}  // namespace Services::PushNotifications
