/*
 * Schedules notifications when the game pauses and cancels them when it resumes. A pause walks the
 * sorted rows, each row's handlers and each handler's repeats, and passes every delay it gets to
 * the service. The service's record is what limits a row, so it carries over from one handler to
 * the next and between pauses with no resume in between.
 */
#include "services/push/ScheduleLocalPushNotificationsRule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/signals/GameSignals.h"
#include "services/push/LocalPushNotificationService.h"

namespace Services::PushNotifications {

bool NotificationsFilter::PassDelay(float delay) const {
    for (const NotificationData& data : list) {
        // No positive float is smaller than denorm_min, so this holds only for equal values. Both
        // sides are floats, so above 16777216 neighbouring seconds can compare equal.
        if (std::fabs(static_cast<float>(data.DelaySeconds) - delay) < std::numeric_limits<float>::denorm_min()) {
            LocalPushNotificationService::Log("didn't schedule push because had the same delay " +
                                              std::to_string(static_cast<int>(delay)));
            return false;
        }
    }
    return true;
}

ScheduleLocalPushNotificationsRule::ScheduleLocalPushNotificationsRule(
    LocalPushNotificationService& service, LocalPushNotificationHandlerPool& pool,
    std::vector<::Data::LocalPushNotificationSettings> rows, engine::di::SignalBus& signalBus,
    std::function<bool()> pushActive, std::function<std::string(const std::string&)> localize)
    : service(service),
      pool(pool),
      settings(std::move(rows)),
      signalBus(signalBus),
      pushActive(std::move(pushActive)),
      localize(std::move(localize)) {
    // Stable, so rows of equal priority keep the order they were given in.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const auto& a, const auto& b) { return a.Priority < b.Priority; });
}

void ScheduleLocalPushNotificationsRule::Initialize() {
    // The callback captures this, so the subscription must not outlive the rule.
    subscription = engine::di::ScopedSignalSubscription(signalBus.Subscribe<GameSignals::GamePause>(
        [this](const GameSignals::GamePause& signal) { OnGamePauseChanged(signal.Pause); }));
}

// Ends the reaction to pauses but leaves notifications already scheduled in place.
void ScheduleLocalPushNotificationsRule::Dispose() { subscription = {}; }

bool ScheduleLocalPushNotificationsRule::TooMuchSameSchedules(const ::Data::LocalPushNotificationSettings& row) const {
    return service.SchedulesCountByType(row.GetId()) >= row.RepeatTimes;
}

void ScheduleLocalPushNotificationsRule::OnGamePauseChanged(bool pause) {
    if (!pause) {
        service.ClearNotifications();
        return;
    }
    // Checked after the resume branch, so clearing works even with the switch off. An empty
    // function counts as off.
    if (!pushActive || !pushActive()) return;
    for (const ::Data::LocalPushNotificationSettings& row : settings) {
        if (row.RepeatTimes == 0) continue;
        for (Handlers::IPushNotificationDataHandler* handler : pool.Resolve(row.Type)) {
            if (row.RepeatTimes < 1) continue;
            for (int r = 0; r < row.RepeatTimes; ++r) {
                // With RepeatTimes 3, a second pause without a resume finds three recorded and
                // adds none.
                if (TooMuchSameSchedules(row)) {
                    LocalPushNotificationService::Log(" Trying to push more notification of the same type = " +
                                                      ::Data::ToString(row.Type));
                    continue;
                }
                const int delay = handler->GetDelaySeconds(row, r);
                // Ends this handler's repeats only; the row's next handler still gets its turn.
                if (delay == -1) break;
                NotificationData data;
                data.ChannelId = row.GetId();
                data.TitleText = localize ? localize(row.TitleLocId) : row.TitleLocId;
                data.BodyText = localize ? localize(row.BodyLocId) : row.BodyLocId;
                data.DelaySeconds = delay;
                // The service stores a copy, so passing the address of a local is fine.
                service.Schedule(&data);
            }
        }
    }
}

}  // namespace Services::PushNotifications
