#pragma once

#include "engine/sdk/ILocalNotifications.h"
#include "framework/services/IPushNotificationHandler.h"

namespace Services::PushNotifications {

// Schedules on the platform's local notifications, one channel per kind; the
// channel is made afresh for every notification.
class AndroidPushNotificationHandler final : public IPushNotificationHandler {
public:
    explicit AndroidPushNotificationHandler(engine::sdk::ILocalNotifications& platform) : platform(platform) {}

    void Schedule(const NotificationData& data) override;
    void ClearNotifications() override;
    void RegisterChannel(const std::string& channelId);
    const engine::sdk::NotificationChannel& CurrentChannel() const { return channel; }

private:
    engine::sdk::ILocalNotifications& platform;
    engine::sdk::NotificationChannel channel;
};

}  // namespace Services::PushNotifications
