#pragma once

#include <cstddef>
#include <memory>

#include "framework/services/IAchievementsHandler.h"
#include "framework/services/IAnalyticsHandler.h"
#include "framework/services/IPushNotificationHandler.h"

namespace Analytics {

// A sink that only counts and logs what reaches it (tests, builds without sinks).
class StandInAnalyticsHandler : public IAnalyticsHandler {
public:
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;
    void Save() override;

    std::size_t EventsSent() const { return eventsSent; }

private:
    std::size_t eventsSent = 0;
};

}  // namespace Analytics

namespace Services::Authentication {

// No platform game services on this desktop build.
class StandInAchievementsHandler : public IAchievementsHandler {
public:
    void InitializeAchievements() override;
};

}  // namespace Services::Authentication

namespace Services::PushNotifications {

// No local notifications on this desktop build: a schedule is only logged.
class StandInPushNotificationHandler : public IPushNotificationHandler {
public:
    void Schedule(const NotificationData& data) override;
    void ClearNotifications() override;

    std::size_t Scheduled() const { return scheduled; }

private:
    std::size_t scheduled = 0;
};

}  // namespace Services::PushNotifications
