/*
 * Holds a single repeating log timer that each Schedule call replaces.
 */
#include "services/push/MockPushNotificationHandler.h"

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "services/push/NotificationData.h"

namespace Services::PushNotifications {

void MockPushNotificationHandler::Schedule(const NotificationData& data) {
    // Stopped before the delay is checked, so a delay of zero or less still silences the previous
    // notification.
    timer.Dispose();
    // A repeating timer of no period would fire every frame.
    if (data.DelaySeconds <= 0) return;
    const std::string line = "<color=#0022aa>" + data.TitleText + " " + data.BodyText + "</color>";
    // The lambda holds a copy of the text because data may be gone when the timer fires.
    timer = engine::rx::Timer(data.DelaySeconds, data.DelaySeconds, engine::rx::TimeKind::Unscaled)
                .Subscribe([line](int64_t) { engine::Debug::Log(line); });
}

}  // namespace Services::PushNotifications
