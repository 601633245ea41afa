/*
 * Checks the project container as the game wires it: existing bindings resolve, signals warn or
 * stay silent, and empty slots of the binding table can be filled. BindingTable keeps classes in
 * order, each with a binder or none; Provide sets a binder, and ProjectContext::Create installs
 * the table and starts the container. ProjectContext owns the result, so the tests hold a plain
 * pointer that is good until the fixture resets.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/ProjectContext.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/config/ViewConfig.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/GameContext.h"
#include "framework/context/IInternetReachability.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/services/IAchievementsHandler.h"
#include "framework/services/IOverlayControl.h"
#include "framework/services/IPushNotificationHandler.h"
#include "framework/services/ITutorial.h"
#include "framework/services/IWhiteOutCanvas.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "framework/time/TimeService.h"
#include "framework/util/ConditionsFactory.h"
#include "tests/framework/bootstrap/BootstrapFixture.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Empty tag that carries a list of types as a function argument, so that Unresolved and fireAll
// can deduce them.
template <typename... T>
struct Types {};

// Returns the names of the types the container cannot supply, in list order; empty means that all
// resolve. A type for which TryResolve gives null is listed by name, and one that throws is listed
// with the error's text, so one failure does not hide the rest.
template <typename... T>
std::vector<std::string> Unresolved(engine::di::Container& container, Types<T...>) {
    std::vector<std::string> missing;
    // The pointer only tells the lambda its type: it is passed as null and not read.
    auto check = [&]<typename U>(U*) {
        try {
            if (!container.TryResolve<U>()) missing.push_back(engine::di::TypeName<U>());
        } catch (const std::exception& error) {
            missing.push_back(engine::di::TypeName<U>() + ": " + error.what());
        }
    };
    (check(static_cast<T*>(nullptr)), ...);
    return missing;
}

using BoundNow = Types<
    engine::di::SignalBus, Services::IInternetReachability, Services::CheckInternetConnectionService,
    Services::GameContext, TimeService, Helpers::IScreenCapture, Helpers::ScreenshotRecorder,
    Conditions::ConditionsFactory, Services::PushNotifications::IPushNotificationHandler,
    Services::Authentication::IAchievementsHandler, Services::ITutorial, Services::IOverlayControl,
    View::IWhiteOutCanvas, Config::GeneralSettingsRegistry, Config::ViewConfig, Config::NetworkSettings,
    Data::DebugSettings, Config::SocialAchievementsRegistry, Config::AnalyticsRegistry, Config::AdsRegistry,
    Config::AdsSettings, Config::IAPSettingsRegistry, Config::LeaderboardsSettingsRegistry,
    Config::ChestSettingsRegistry, Config::HeirloomEffectSettingsRegistry,
    Config::LocalPushNotificationSettingsRegistry, Config::NimbrelSettingsRegistry, Config::LevelRegistry,
    Config::AppLovinSettingsRegistry, std::vector<Data::LocalPushNotificationSettings>, Data::GeneralSettings>;

// Stands for a class of a later subsystem: records when it is built.
class FakeLaterService {
public:
    // Runs when the container builds the service, so the list shows the order of building, not of
    // binding.
    FakeLaterService(std::string name, std::vector<std::string>& built) { built.push_back(std::move(name)); }
};

// Lives in this unnamed namespace and is bound nowhere in it, so NeedsMissing cannot be injected.
class Missing {};
class NeedsMissing {
public:
    void Construct(Missing&) {}
};

class InstallersTest : public BootstrapFixture {};

TEST_F(InstallersTest, ProjectContainerStartsWithEveryBindingThatExistsResolving) {
    engine::di::Container* container = Bootstrap::ProjectContext::Create();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->Started());
    // The message calls Unresolved again, but only when the check has failed.
    EXPECT_TRUE(Unresolved(*container, BoundNow{}).empty()) << ::testing::PrintToString(Unresolved(*container, BoundNow{}));
    // Counts every binding made under IRegistry, so adding or dropping a registry binding changes
    // this number.
    EXPECT_EQ(container->ResolveAll<Config::IRegistry>().size(), 16u);
    EXPECT_FALSE(LoggedAtLeast(engine::LogLevel::Warning)) << "the shipped configuration starts cleanly";
    EXPECT_TRUE(Logged("[Bootstrap] project container started"));

    EXPECT_EQ(Bootstrap::ProjectContext::Create(), container) << "one project container per run";
}

TEST_F(InstallersTest, StartGameSignalStartsTheFixedStepClock) {
    engine::di::Container* container = Bootstrap::ProjectContext::Create();
    ASSERT_NE(container, nullptr);
    auto& bus = container->Resolve<engine::di::SignalBus>();
    int ticks = 0;
    // Subscribed before the start signal, so a tick that came too early would be counted.
    bus.Subscribe<GameSignals::TimeTick>([&ticks] { ++ticks; });
    Frames(10);
    EXPECT_EQ(ticks, 0) << "no tick before the game starts";
    bus.Fire<GameSignals::StartGameSignal>();
    Frames(10);
    // Ten frames have to bring at least nine ticks: one may be missing and more are accepted.
    EXPECT_GE(ticks, 9);
}

TEST_F(InstallersTest, LaterClassesGivenFakesAreInstalledAndBuiltInTableOrder) {
    Bootstrap::BindingTable table = Bootstrap::BindingTable::Game();
    std::vector<std::string> installed;
    std::vector<std::string> built;
    // Taken before the loop, because Provide fills these slots and Unbound is empty afterwards.
    std::vector<std::string> expectedBuilt = table.Unbound();
    std::vector<std::string> expectedInstalled;
    for (const auto& slot : table.Slots()) expectedInstalled.push_back(slot.ClassName);
    ASSERT_FALSE(expectedBuilt.empty());

    for (const std::string& name : expectedInstalled) {
        // Provide replaces the binder, so the present one is copied out first and called from the
        // wrapper. Otherwise classes that are already bound would lose their bindings.
        Bootstrap::BindingTable::Binder existing = table.Find(name)->Bind;
        ASSERT_TRUE(table.Provide(name, [&, name, existing](engine::di::Container& c) {
            // Every slot notes its installation, but only a slot that had no binder gets a fake.
            // That is why installed is compared with all slot names and built with the formerly
            // unbound ones.
            installed.push_back(name);
            if (existing) {
                existing(c);
                return;
            }
            // All fakes share one type, yet each binding builds its own instance. Non-lazy makes
            // Start build it though nothing asks for it, and name is copied because the factory
            // runs after the loop has moved on.
            c.Bind<FakeLaterService>().AsSingleNonLazy().FromFactory(
                [&built, name](engine::di::Container&) { return std::make_unique<FakeLaterService>(name, built); });
        }));
    }
    EXPECT_TRUE(table.Unbound().empty());

    ASSERT_NE(Bootstrap::ProjectContext::Create({{}, table}), nullptr);
    EXPECT_THAT(installed, ElementsAreArray(expectedInstalled));
    EXPECT_THAT(built, ElementsAreArray(expectedBuilt)) << "non-lazy services are built in binding order";
}

TEST_F(InstallersTest, TheThirteenOptionalSignalsAreSilentWithoutSubscribers) {
    engine::di::Container* container = Bootstrap::ProjectContext::Create();
    ASSERT_NE(container, nullptr);
    auto& bus = container->Resolve<engine::di::SignalBus>();
    // The fold fires one default-built signal of each listed type, from left to right.
    auto fireAll = [&bus]<typename... S>(Types<S...>) { (bus.Fire(S{}), ...); };
    fireAll(Types<GameSignals::GameQuit, GameSignals::GamePause, GameSignals::GameFocus, GameSignals::SecondPassed,
                  Signals::LevelSignals::LoadingStarted, Signals::LevelSignals::LoadingCompleted,
                  Signals::ViewSignals::UpdateHeirloomDescription, Signals::AnalyticsSignals::SendEventRequest,
                  Signals::ProgressSignals::LoadPlayerData, Signals::ProgressSignals::SavePlayerData,
                  Signals::ProgressSignals::ReplacePlayerData, Signals::ProgressSignals::SaveRequest,
                  Signals::ProgressSignals::ServerSaveRequest>{});
    EXPECT_FALSE(LoggedAtLeast(engine::LogLevel::Warning));

    // The bus is the same and again nobody listens, so the warning here shows that the silence
    // above is not just a log that catches nothing.
    bus.Fire<GameSignals::GameInitialized>();
    EXPECT_TRUE(LoggedAtLeast(engine::LogLevel::Warning)) << "a required signal nobody hears is reported";
}

TEST_F(InstallersTest, ProvideRefusesAnUnknownClassOrAnEmptyBinder) {
    Bootstrap::BindingTable table = Bootstrap::BindingTable::Game();
    // A copy, so that the table can be shown unchanged after both refusals.
    const auto before = table.Unbound();
    EXPECT_FALSE(table.Provide("NoSuchService", [](engine::di::Container&) {}));
    EXPECT_FALSE(table.Provide("NimbrelService", {}));
    EXPECT_EQ(table.Unbound(), before);
    EXPECT_TRUE(Logged("NoSuchService"));
}

TEST_F(InstallersTest, AWiringFaultIsLoggedAndLeavesNoContainer) {
    Bootstrap::BindingTable table = Bootstrap::BindingTable::Game();
    // Non-lazy, so the object is due when the container starts, where its Construct asks for
    // Missing and there is none.
    table.Provide("NimbrelService", [](engine::di::Container& c) { c.Bind<NeedsMissing>().AsSingleNonLazy(); });
    EXPECT_EQ(Bootstrap::ProjectContext::Create({{}, table}), nullptr);
    EXPECT_FALSE(Bootstrap::ProjectContext::HasInstance());
    EXPECT_TRUE(Logged("[Bootstrap] the project container cannot start"));
    EXPECT_TRUE(Logged("Missing"));

    // The faulty binder sits only in the local table, so this start uses the default wiring.
    EXPECT_NE(Bootstrap::ProjectContext::Create(), nullptr) << "a later start is not blocked";
}

}  // namespace
