/*
 * Checks that the network slots of the game's binding table are filled and that their objects can
 * live together in one container. The globals are set up first, then the table is completed, the
 * needed slots are bound by name and the container is started. After that, two signals on the
 * resolved bus exercise an offline start and the loading screen. The container is disposed before
 * the globals are cleared, because its objects may still use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/sceneflow/GameStateService.h"
#include "framework/sceneflow/PreloaderRule.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/network/AuthController.h"
#include "persistence/network/ISocialGameService.h"
#include "persistence/network/NetworkBindings.h"
#include "persistence/network/NimbrelNetworkDataService.h"

namespace {

// These are the keys under which the slots are looked up in the table, so they must match its
// spelling exactly.
const std::vector<std::string> OurClasses = {
    "NimbrelService",   "AuthController", "NimbrelNetworkDataService", "ForceGameUpdateService",
    "LevelLoaderService", "GameStateService", "PreloaderRule", "GoogleSocialService",
    "DeviceAuth",       "AnonymousAuth",  "DummyAuth"};

// The binders resolve against what the installers bind before them: the
// container starts, and an offline start runs from the authorisation request
// to the game-initialised signal and the loading screen.
TEST(NetworkBindingsTest, OurSlotsAreFilledAndTheirObjectsStartTogether) {
    engine::ManualClock clock;
    // With a frame step of zero, running a frame does not move the time.
    clock.SetFrameStep(0);
    engine::Time::SetCurrent(&clock);
    engine::MainThread::BindToCurrentThread();
    // The clock and the store are registered globally by address, so they are declared outside the
    // inner block and outlive the container.
    engine::PlayerPrefsStore prefs;
    engine::PlayerPrefs::SetStore(&prefs);

    Bootstrap::BindingTable table = Bootstrap::BindingTable::Game();
    Network::ProvideNetworkBindings(table);
    const auto unbound = table.Unbound();
    // A name that the table does not hold at all would also be absent from the unbound list; the
    // lookup by Find further down tells the two cases apart.
    for (const auto& name : OurClasses)
        EXPECT_EQ(std::find(unbound.begin(), unbound.end(), name), unbound.end()) << name;

    {
        engine::di::Container container;
        // Default-constructed settings stand in for the game's assets. The registry has no row,
        // which is what makes the later start an offline one.
        container.Bind<Config::NetworkSettings>().FromInstance(std::make_unique<Config::NetworkSettings>());
        container.Bind<Config::NimbrelSettingsRegistry>().FromInstance(
            std::make_unique<Config::NimbrelSettingsRegistry>());
        container.Bind<Config::LevelRegistry>().FromInstance(std::make_unique<Config::LevelRegistry>());
        // These three come from outside the checked list and go in front of it, so that they are
        // bound by the time our own binders run.
        std::vector<std::string> needed = {"SignalBus", "CheckInternetConnectionService",
                                           "PlayMarketAchievementsHandler"};
        needed.insert(needed.end(), OurClasses.begin(), OurClasses.end());
        for (const auto& name : needed) {
            const auto* slot = table.Find(name);
            ASSERT_NE(slot, nullptr) << name;
            // Checked before the call, so a slot that exists but was not filled fails with its
            // name.
            ASSERT_TRUE(slot->Bind) << name;
            slot->Bind(container);
        }
        container.Start();

        auto& bus = container.Resolve<engine::di::SignalBus>();
        int initialised = 0;
        bus.Subscribe<GameSignals::GameInitialized>([&] { ++initialised; });
        EXPECT_NE(container.TryResolve<Network::INetworkDataService>(), nullptr);
        EXPECT_NE(container.TryResolve<Data::IProfileUploadService>(), nullptr);
        EXPECT_NE(container.TryResolve<Services::Authentication::ISocialGameService>(), nullptr);

        bus.Fire(Signals::NetworkSignals::AuthorisationRequest{});  // no backend configured
        // No frame is run between the signal and this check, so the offline start must finish
        // inside Fire, and exactly once.
        EXPECT_EQ(initialised, 1);
        bus.Fire(Signals::LevelSignals::PreloadingSignal{});
        auto& preloader = container.Resolve<GameRules::PreloaderRule>();
        // The view is asserted before it is dereferenced; it must exist once the preloading signal
        // has been handled.
        ASSERT_NE(preloader.View(), nullptr);
        EXPECT_TRUE(preloader.View()->IsActive());
        // Disposed explicitly while the counter captured by the subscription is still alive, and
        // before the globals below are reset.
        container.Dispose();
    }
    engine::SceneManager::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Time::SetCurrent(nullptr);
}

}  // namespace
