#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "services/push/NotificationData.h"
#include "services/push/PushNotificationDataHandlers.h"

struct GameSignals;

namespace Services::PushNotifications {

class LocalPushNotificationService;

// The data handlers of each kind, in the order they were added.
class LocalPushNotificationHandlerPool {
public:
    void Add(::Data::PushNotificationType type, Handlers::IPushNotificationDataHandler& handler) {
        handlers[type].push_back(&handler);
    }
    // Empty for a kind without handlers.
    const std::vector<Handlers::IPushNotificationDataHandler*>& Resolve(::Data::PushNotificationType type) {
        return handlers[type];
    }

private:
    std::map<::Data::PushNotificationType, std::vector<Handlers::IPushNotificationDataHandler*>> handlers;
};

// A same-delay filter; the scheduling does not consult it.
class NotificationsFilter {
public:
    bool PassDelay(float delay) const;
    void Add(const NotificationData& data) { list.push_back(data); }
    void Clear() { list.clear(); }

private:
    std::vector<NotificationData> list;
};

// When the game goes to the background, schedules the call-back
// notifications of every settings row (smallest priority first) unless the
// player switched them off; when it comes back, cancels them all.
class ScheduleLocalPushNotificationsRule {
public:
    // pushActive: the player's switch; localize: a text for a key.
    ScheduleLocalPushNotificationsRule(LocalPushNotificationService& service, LocalPushNotificationHandlerPool& pool,
                                       std::vector<::Data::LocalPushNotificationSettings> settings,
                                       engine::di::SignalBus& signalBus, std::function<bool()> pushActive,
                                       std::function<std::string(const std::string&)> localize);
    void Initialize();
    void Dispose();

    void OnGamePauseChanged(bool pause);
    bool TooMuchSameSchedules(const ::Data::LocalPushNotificationSettings& settings) const;

private:
    LocalPushNotificationService& service;
    LocalPushNotificationHandlerPool& pool;
    std::vector<::Data::LocalPushNotificationSettings> settings;
    NotificationsFilter filter;
    engine::di::SignalBus& signalBus;
    std::function<bool()> pushActive;
    std::function<std::string(const std::string&)> localize;
    engine::di::ScopedSignalSubscription subscription;
};

}  // namespace Services::PushNotifications
