/*
 * Registers the factories that build the local notification objects on request. Creation is driven
 * by the two non-lazy bindings: building the rule resolves the service and the pool, and building
 * the pool resolves the four data handlers. The general settings, the settings rows, the signal
 * bus and the platform handler have to be available from the same container by then.
 */
#include "services/push/LocalPushNotificationInstaller.h"

#include <memory>
#include <vector>

#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "services/push/LocalPushNotificationService.h"
#include "services/push/ScheduleLocalPushNotificationsRule.h"

namespace Services::PushNotifications {

namespace {

using engine::di::Container;
using namespace Handlers;

// The production's own figure; 0 while no game scene produces.
class ProductionFullTime final : public IRawResourcesFullTime {
public:
    // Returning 0 makes GetDelaySeconds answer -1, so no notification about full resources is
    // scheduled while there is no production to ask.
    int64_t SecondsToFullRawResources() override {
        if (!AutoFunctionsBehaviour::isInstanceInited()) return 0;
        AutoFunctionsBehaviour* production = AutoFunctionsBehaviour::Instance();
        return production ? production->CountTimeToFullRawResources() : 0;
    }
};

// Works for handlers with a default constructor. One that needs a constructor argument gets its
// own factory, as SendAllResourcesFullDataHandler does below.
template <typename T>
void BindHandler(Container& c) {
    c.Bind<T>()
        .FromFactory([](Container& from) {
            auto handler = std::make_unique<T>();
            // Construct keeps the address of the settings, so they must outlive the handler.
            handler->Construct(from.Resolve<::Data::GeneralSettings>());
            return handler;
        })
        .AsSingle();
}

}  // namespace

void LocalPushNotificationInstaller::InstallBindings(Container& c) {
    c.Bind<IRawResourcesFullTime>().To<ProductionFullTime>().AsSingle();
    c.Bind<SendAllResourcesFullDataHandler>()
        .FromFactory([](Container& from) {
            auto handler = std::make_unique<SendAllResourcesFullDataHandler>(from.Resolve<IRawResourcesFullTime>());
            handler->Construct(from.Resolve<::Data::GeneralSettings>());
            return handler;
        })
        .AsSingle();
    // These are separate types so that each has its own single instance, with its own remembered
    // settings row, and its own kind in the pool.
    BindHandler<SendReturnToGameDataHandler>(c);
    BindHandler<SendReturnToGameDataHandler2>(c);
    BindHandler<SendReturnToGameDataHandler3>(c);
    c.Bind<LocalPushNotificationHandlerPool>()
        .FromFactory([](Container& from) {
            auto pool = std::make_unique<LocalPushNotificationHandlerPool>();
            // The pool stores plain pointers and owns nothing; the handlers must live as long as
            // it does. A kind not added here resolves to an empty list, and its rows schedule
            // nothing.
            pool->Add(::Data::PushNotificationType::AllResourcesFull, from.Resolve<SendAllResourcesFullDataHandler>());
            pool->Add(::Data::PushNotificationType::ReturnToGame, from.Resolve<SendReturnToGameDataHandler>());
            pool->Add(::Data::PushNotificationType::ReturnToGame2, from.Resolve<SendReturnToGameDataHandler2>());
            pool->Add(::Data::PushNotificationType::ReturnToGame3, from.Resolve<SendReturnToGameDataHandler3>());
            return pool;
        })
        .AsSingle();
    c.Bind<LocalPushNotificationService>()
        .FromFactory([](Container& from) {
            return std::make_unique<LocalPushNotificationService>(from.Resolve<IPushNotificationHandler>());
        })
        .AsSingleNonLazy();
    c.Bind<ScheduleLocalPushNotificationsRule>()
        .FromFactory([](Container& from) {
            // Both lambdas look up their source at each call, so a changed switch or language
            // counts from the next pause on. Without a PlayerDataHandler instance the switch reads
            // as off, and nothing is scheduled.
            return std::make_unique<ScheduleLocalPushNotificationsRule>(
                from.Resolve<LocalPushNotificationService>(), from.Resolve<LocalPushNotificationHandlerPool>(),
                from.Resolve<std::vector<::Data::LocalPushNotificationSettings>>(),
                from.Resolve<engine::di::SignalBus>(),
                [] { return PlayerDataHandler::HasInstance() && PlayerDataHandler::Instance().PlayerData().PushActive; },
                [](const std::string& key) { return LocalizationKeeper::Instance().Localize(key); });
        })
        .AsSingleNonLazy();
}

}  // namespace Services::PushNotifications
