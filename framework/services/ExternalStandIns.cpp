/*
 * Fills the three handler interfaces without reaching an outside service: what arrives is counted
 * or logged, then dropped.
 */
#include "framework/services/ExternalStandIns.h"

#include "engine/core/Debug.h"

namespace Analytics {

void StandInAnalyticsHandler::SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) {
    // A null event is not counted, so EventsSent tells how many real events arrived.
    if (!eventItem) return;
    ++eventsSent;
}

void StandInAnalyticsHandler::Save() {}

}  // namespace Analytics

namespace Services::Authentication {

void StandInAchievementsHandler::InitializeAchievements() {
    engine::Debug::Log("[Achievements] no platform game services in this build");
}

}  // namespace Services::Authentication

namespace Services::PushNotifications {

// The parameter is unnamed and left unread, so NotificationData can stay an incomplete type here.
void StandInPushNotificationHandler::Schedule(const NotificationData&) {
    ++scheduled;
    engine::Debug::Log("[LocalPushNotifications] no local notifications in this build: one not scheduled");
}

void StandInPushNotificationHandler::ClearNotifications() {}

}  // namespace Services::PushNotifications
