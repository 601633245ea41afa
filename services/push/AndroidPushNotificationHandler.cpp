/*
 * Turns a notification's relative delay into an absolute UTC time in milliseconds and passes it to
 * the platform.
 */
#include "services/push/AndroidPushNotificationHandler.h"

#include "engine/core/Clock.h"
#include "services/push/NotificationData.h"

namespace Services::PushNotifications {

void AndroidPushNotificationHandler::Schedule(const NotificationData& data) {
    RegisterChannel(data.ChannelId);
    // Widened before multiplying: 30 days are 2592000000 ms, more than an int holds.
    const int64_t fireAt = engine::Time::Current().UtcNowMilliseconds() + static_cast<int64_t>(data.DelaySeconds) * 1000;
    platform.Send(data.ChannelId, data.TitleText, data.BodyText, fireAt);
}

void AndroidPushNotificationHandler::RegisterChannel(const std::string& channelId) {
    platform.DeleteChannel(channelId);
    channel = {channelId, channelId, channelId, engine::sdk::NotificationImportance::Default};
    platform.RegisterChannel(channel);
}

// Notifications already on display are removed too, not just the pending ones.
void AndroidPushNotificationHandler::ClearNotifications() {
    platform.CancelAllDisplayed();
    platform.CancelAllScheduled();
}

}  // namespace Services::PushNotifications
