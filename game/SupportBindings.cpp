/*
 * Registers the services around the game proper: achievements, leaderboards, user reports, the
 * help desk and the crash mailer. ProvideSupportBindings hands the binding table a function for
 * each part, and the container calls the factories inside them when the objects are made. The
 * achievements and leaderboards handlers share one social-scores binding. The crash mailer comes
 * in two halves: its settings and profile context are bound through the table, and its component
 * is created in the game scene.
 */
#include "game/SupportBindings.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/IHelpDesk.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "engine/sdk/IPlatformSocialScores.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/services/IAchievementsHandler.h"
#include "framework/services/ISupportDeskAnswers.h"
#include "framework/session/IAchievementUnlocks.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "services/mailer/BugReportMailSettings.h"
#include "services/mailer/CrashReporter.h"
#include "services/social/AchievementsHandlers.h"
#include "services/social/LeaderboardsHandler.h"
#include "services/social/SocialAchievementGameRule.h"
#include "services/support/UserReportingService.h"
#include "services/support/ZendeskHandler.h"

namespace Game {

namespace {

using engine::di::Container;

// The profile as the mailer reads it. The log operation keeps nothing and
// reads only the clock, so the exception hook may call it from any thread.
class ProfileBugReportContext final : public Mail::IBugReportContext {
public:
    // The singleton's address is taken once, here, so later calls go through the kept pointer
    // without calling Instance() again. The handler is not owned. The profile itself is still
    // fetched at each LocalUserID call, so a replaced profile is followed.
    ProfileBugReportContext() : handler(&PlayerDataHandler::Instance()) {}
    std::string LocalUserID() override { return handler->PlayerData().LocalUserID; }
    void AddInnerApplicationLog(const std::string& condition, const std::string& stackTrace,
                                const std::string& logType, bool isException) override {
        handler->AddInnerApplicationLog(condition, stackTrace, logType, isException);
    }

private:
    PlayerDataHandler* handler;
};

// Called by both the achievements and the leaderboards binding. Whichever runs first makes the
// binding and the second returns early, so their order does not matter and the interface is not
// bound twice. An implementation bound earlier by someone else is also kept.
void BindSocialScores(Container& c) {
    if (c.HasBinding<engine::sdk::IPlatformSocialScores>()) return;
    c.Bind<engine::sdk::LocalPlatformSocialScores>().WithInterfaces<engine::sdk::IPlatformSocialScores>().AsSingle();
}

// Bound under its own class and as IAchievementUnlocks, both leading to the same single object. It
// is created without waiting for a request, unlike the achievements handler below.
void BindAchievementRule(Container& c) {
    c.Bind<Gameplay::SocialAchievementGameRule>()
        .WithInterfaces<Session::IAchievementUnlocks>()
        .FromFactory([](Container& from) {
            return std::make_unique<Gameplay::SocialAchievementGameRule>(from.Resolve<engine::di::SignalBus>());
        })
        .AsSingleNonLazy();
}

void BindAchievementsHandler(Container& c) {
    BindSocialScores(c);
    // Made when a sign-in provider first asks for it.
    c.Bind<Services::SocialScore::PlayMarketAchievementsHandler>()
        .WithInterfaces<Services::Authentication::IAchievementsHandler>()
        .FromFactory([](Container& from) {
            // The four dependencies are resolved when the factory runs, not when the binding is
            // made. They may therefore be bound after this one, as long as they are there by the
            // first request for the handler.
            return std::make_unique<Services::SocialScore::PlayMarketAchievementsHandler>(
                from.Resolve<Config::SocialAchievementsRegistry>(), from.Resolve<engine::di::SignalBus>(),
                from.Resolve<engine::sdk::IPlatformGameServices>(), from.Resolve<engine::sdk::IPlatformSocialScores>());
        })
        .AsSingle();
}

// Takes the same bus, game services and social scores as the achievements handler, but with its
// own registry. It is non-lazy, so its dependencies must be resolvable as soon as the container
// creates such singles.
void BindLeaderboardsHandler(Container& c) {
    BindSocialScores(c);
    c.Bind<Services::SocialScore::LeaderboardsHandler>()
        .FromFactory([](Container& from) {
            return std::make_unique<Services::SocialScore::LeaderboardsHandler>(
                from.Resolve<Config::LeaderboardsSettingsRegistry>(), from.Resolve<engine::di::SignalBus>(),
                from.Resolve<engine::sdk::IPlatformGameServices>(), from.Resolve<engine::sdk::IPlatformSocialScores>());
        })
        .AsSingleNonLazy();
}

// Bound under the concrete class, since the help desk factory below resolves it by that type.
void BindUserReportingService(Container& c) {
    c.Bind<Services::UserReportingService>()
        .FromFactory([](Container& from) {
            return std::make_unique<Services::UserReportingService>(from.Resolve<engine::di::SignalBus>());
        })
        .AsSingleNonLazy();
}

// Binds the local help desk first, then the handler that works with it. The handler also needs the
// user reporting service and the screenshot recorder, so both must be bound by the time its
// factory runs. Leaving out the UserReportingService entry would break this one too.
void BindZendeskHandler(Container& c) {
    c.Bind<engine::sdk::LocalHelpDesk>().WithInterfaces<engine::sdk::IHelpDesk>().AsSingle();
    c.Bind<Handlers::ZendeskHandler>()
        .FromFactory([](Container& from) {
            return std::make_unique<Handlers::ZendeskHandler>(
                from.Resolve<engine::di::SignalBus>(), from.Resolve<Services::UserReportingService>(),
                from.Resolve<Helpers::ScreenshotRecorder>(), from.Resolve<engine::sdk::IHelpDesk>());
        })
        .AsSingleNonLazy();
}

// The support desk's unread-answer flag, for the top bar's and the settings' marks.
class SupportDeskAnswers final : public Settings::ISupportDeskAnswers {
public:
    explicit SupportDeskAnswers(Handlers::ZendeskHandler& desk) : desk(desk) {}
    ~SupportDeskAnswers() override {
        for (auto& [id, subscription] : listeners) subscription.Dispose();
    }
    uint64_t AddUnreadListener(Listener listener) override {
        const uint64_t id = ++lastId;
        listeners.emplace(id, desk.GetNewUpdatesNotificationAsObservable().Subscribe(std::move(listener)));
        return id;
    }
    void RemoveUnreadListener(uint64_t id) override {
        if (auto found = listeners.find(id); found != listeners.end()) {
            found->second.Dispose();
            listeners.erase(found);
        }
    }

private:
    Handlers::ZendeskHandler& desk;
    std::map<uint64_t, engine::Subscription> listeners;
    uint64_t lastId = 0;
};

// Loading happens when the table entry runs, not when it is registered.
void BindCrashReporter(Container& c) {
    auto settings = Config::RegistryLoader().Load<Config::BugReportMailSettings>();
    // Must come before the binding: the next statement moves the settings into the container, and
    // the local pointer may not be used after that.
    settings->ApplyEnvironment();
    c.Bind<Config::BugReportMailSettings>().FromInstance(std::move(settings));
    c.Bind<Mail::IBugReportContext>().To<ProfileBugReportContext>().AsSingle();
}

}  // namespace

// The five Provide calls identify their part by name alone, so a name must match the one the table
// knows. The crash reporter is added as a full entry that states its installer and step itself.
void ProvideSupportBindings(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene) {
    Bootstrap::BindingTable& table = bootstrap.Table();
    table.Provide("SocialAchievementGameRule", BindAchievementRule);
    table.Provide("PlayMarketAchievementsHandler", BindAchievementsHandler);
    table.Provide("LeaderboardsHandler", BindLeaderboardsHandler);
    table.Provide("UserReportingService", BindUserReportingService);
    table.Provide("ZendeskHandler", BindZendeskHandler);
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "CrashReporter", BindCrashReporter});
    // The lambda captures nothing, so it can be kept and run later when the scene is built. The
    // component lives on its own object in that scene.
    bootstrap.AddToScene(gameScene,
                         [](engine::Scene& scene) { scene.CreateGameObject("CrashReporter").AddComponent<Mail::CrashReporter>(); });
}

}  // namespace Game
