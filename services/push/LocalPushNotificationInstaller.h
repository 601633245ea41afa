#pragma once

namespace engine::di {
class Container;
}

namespace Services::PushNotifications {

// Binds the notification pool with its data handlers (one per kind), the
// notification service and the scheduling rule. The platform handler
// (IPushNotificationHandler) is bound elsewhere.
class LocalPushNotificationInstaller {
public:
    static void InstallBindings(engine::di::Container& container);
};

}  // namespace Services::PushNotifications
