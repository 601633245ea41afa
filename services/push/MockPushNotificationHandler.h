#pragma once

#include "engine/rx/Subscription.h"
#include "framework/services/IPushNotificationHandler.h"

namespace Services::PushNotifications {

// For systems without local notifications: the last scheduled notification
// is written to the log after its delay and again every delay after that,
// while the game runs. Clearing does nothing. Not bound in the shipped game.
class MockPushNotificationHandler final : public IPushNotificationHandler {
public:
    ~MockPushNotificationHandler() override { timer.Dispose(); }
    void Schedule(const NotificationData& data) override;
    void ClearNotifications() override {}

private:
    engine::Subscription timer;
};

}  // namespace Services::PushNotifications
