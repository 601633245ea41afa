/*
 * Runs the whole start-up offline against a hand-driven clock, from an empty loop to the moment
 * the loading screen goes. The network bindings and scene objects are registered before Start,
 * then frames of 0.25 s move the scene flow along while signals fired by hand stand for what the
 * game scene would send. The engine's clock, main thread, preferences, device id and frame events
 * are process-wide, so the test installs its own first and takes them down last. The loop and the
 * bootstrap live in an inner block and are gone before those globals are cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/sceneflow/SceneFlowObjects.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ForceGameUpdateService.h"
#include "persistence/network/NetworkBindings.h"
#include "persistence/network/ServerApi.h"

namespace {

// The shipped configuration has no backend address: from the pre-game scene
// through preloading into the game scene, the login gives up at once, the
// game is initialised and the loading screen goes, with no update popup.
TEST(OfflineStartTest, TheShippedGameReachesTheGameSceneOffline) {
    // The clock and the preferences store are locals handed over by address, so they are declared
    // outside the block that uses them and must be unset before the test returns.
    engine::ManualClock clock;
    clock.SetFrameStep(0.25);
    engine::Time::SetCurrent(&clock);
    engine::MainThread::BindToCurrentThread();
    engine::PlayerPrefsStore prefs;
    engine::PlayerPrefs::SetStore(&prefs);
    engine::PlayerPrefs::SetString("First Launch", "TRUE");
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::string("device-offline-1"));
    Utils::AuthHelper::ResetForTests();
    {
        engine::FrameLoop loop;
        Bootstrap::GameBootstrap bootstrap(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/config");
        Network::ProvideNetworkBindings(bootstrap.Table());
        SceneFlow::AddSceneFlowObjects(bootstrap);
        ASSERT_TRUE(bootstrap.Start());
        auto& bus = bootstrap.Container()->Resolve<engine::di::SignalBus>();
        int initialised = 0;
        bus.Subscribe<GameSignals::GameInitialized>([&] { ++initialised; });

        // Preloading starts in the first frame (t = 0.25 s); "Main" follows 2 s later.
        for (int i = 0; i < 8; ++i) loop.RunFrame();
        // The handle turns false if the object is destroyed, which is how the later check can tell
        // that the screen outlived the change of scene.
        engine::Handle<engine::GameObject> loadingScreen(engine::GameObject::Find("CanvasLoading"));
        ASSERT_TRUE(loadingScreen);
        EXPECT_TRUE(loadingScreen->ActiveSelf());
        EXPECT_EQ(engine::SceneManager::GetSceneByName("Game"), nullptr);
        // Eight frames end at t = 2.0 s, just short of the 2.25 s at which the game scene is due.
        // The ninth frame reaches it, and these three end at 2.75 s.
        for (int i = 0; i < 3; ++i) loop.RunFrame();
        EXPECT_NE(engine::SceneManager::GetSceneByName("Game"), nullptr);
        EXPECT_EQ(engine::SceneManager::GetSceneByName("Intro_8_26"), nullptr);

        // What the session controller fires when the game scene is injected.
        bus.Fire(Signals::NetworkSignals::AuthorisationRequest{});
        // No frame runs between the request and this check, so giving up the login and
        // initialising the game must both happen inside Fire.
        EXPECT_EQ(initialised, 1);
        bus.Fire(GameSignals::PlayerProfileLoaded{});
        EXPECT_FALSE(bootstrap.Container()->Resolve<Network::ForceGameUpdateService>().IsOutdated());
        // Seven frames make 1.75 s and the eighth makes 2 s, so the pair of checks pins the delay
        // to a single frame.
        for (int i = 0; i < 7; ++i) loop.RunFrame();
        ASSERT_TRUE(loadingScreen) << "kept across the scene change";
        EXPECT_TRUE(loadingScreen->ActiveSelf()) << "still shown 1.75 s after";
        loop.RunFrame();
        EXPECT_FALSE(loadingScreen->ActiveSelf());
        loop.Shutdown();
        bootstrap.Shutdown();
    }
    engine::SceneManager::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
    Network::ServerApi::ResetForTests();
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
    Utils::AuthHelper::ResetForTests();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Time::SetCurrent(nullptr);
}

}  // namespace
