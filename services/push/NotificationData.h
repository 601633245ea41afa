#pragma once

#include <string>

namespace Services::PushNotifications {

// One scheduled notification.
class NotificationData {
public:
    std::string ChannelId;
    std::string TitleText;
    std::string BodyText;
    int DelaySeconds = 0;  // from the moment of scheduling
    bool operator==(const NotificationData&) const = default;
};

}  // namespace Services::PushNotifications
