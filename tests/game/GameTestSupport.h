#pragma once

// Process-wide state a whole-game test leaves behind: scenes, singletons,
// keepers, frame hooks and posted work. Reset before and after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "combat/military/MilitaryKeepers.h"
#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/merchant/MerchantManager.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "persistence/progress/PlayerProgressService.h"
#include "economy/rewards/RewardsKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/time/Timer.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ServerApi.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"
#include "tests/economy/KeeperState.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/sdk/IAdsPlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "game/CompositionRoot.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"

namespace game_test {

// The player watches every ad to its end and closes it, at once.
class WatchedAd final : public engine::sdk::IHouseAd {
public:
    bool Play(const std::string&, double, std::function<void()> onCountdownEnd, std::function<void()> onClosed) override {
        ++played;
        if (onCountdownEnd) onCountdownEnd();
        if (onClosed) onClosed();
        return true;
    }
    bool IsShowing() const override { return false; }
    int played = 0;
};

inline void ResetGameState() {
    engine::SceneManager::ResetForTests();
    engine::Application::ResetForTests();
    App::ResetInstance();
    Timer::ResetInstance();
    AutoFunctionsBehaviour::ResetInstance();
    economy_test::ResetKeepers();
    // The economy's tables and singletons.
    Age::ResetInstance();
    RewardsKeeper::ResetInstance();
    QuestsKeeper::ResetInstance();
    MerchantManager::ResetInstance();
    Trader::ResetInstance();
    ShipKeeper::ResetInstance();
    TradeKeeper::ResetInstance();
    MilitaryKeeper::ResetInstance();
    BattleKeeper::ResetInstance();
    Data::PlayerProgressService::ResetForTests();
    PlayerDataHandler::ResetInstance();
    Network::ServerApi::ResetForTests();
    Utils::AuthHelper::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
}

// The login's check of the server copy has gone out and been answered, so it
// no longer blocks saving. The block alone is not enough: it is also clear
// before the check starts.
inline bool ServerCopyChecked(const testing_support::TestBackend& backend) {
    return !backend.RequestsTo("/api/Player/Load").empty() && !Data::DataManager::IsLoadingProgress;
}

// A device of the test's own: the manual clock, this thread as the main one,
// and its data folder, prefs and id. StopDevice lets them go.
inline void StartDevice(engine::ManualClock& clock, double frameSeconds, const std::filesystem::path& dataDir,
                        const std::string& deviceId) {
    clock.SetFrameStep(frameSeconds);
    engine::Time::SetCurrent(&clock);
    engine::MainThread::BindToCurrentThread();
    engine::Application::SetPersistentDataPath(dataDir);
    engine::PlayerPrefs::Open(dataDir);
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(deviceId);
}
inline void StopDevice() {
    engine::PlayerPrefs::Close();
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
    engine::Time::SetCurrent(nullptr);
}

// The whole game on the manual clock, in a data folder of its own, as a device
// of its own. StartGame composes and starts it and waits for the loaded kingdom.
class WholeGameTest : public ::testing::Test {
protected:
    WholeGameTest(double frameSeconds, std::string deviceId)
        : frameSeconds(frameSeconds), deviceId(std::move(deviceId)) {}

    void SetUp() override {
        ResetGameState();
        // Chest delays, loot and battles draw by chance: a fixed seed keeps each run the same.
        engine::Random::SetCurrent(&random);
        StartDevice(clock, frameSeconds, dataDir.Path(), deviceId);
    }
    void TearDown() override {
        loop.Shutdown();
        bootstrap.reset();
        ResetGameState();
        StopDevice();
        engine::Random::SetCurrent(nullptr);
    }

    // The running App once the kingdom is loaded (the keepers load on worker
    // threads: bounded in real time, not frames); null, with a failure, if it never is.
    // beforeStart may replace bindings of the composed game (its stand-ins for a test).
    App* StartGame(const std::function<bool(Bootstrap::GameBootstrap&)>& beforeStart = {}) {
        bootstrap = std::make_unique<Bootstrap::GameBootstrap>();
        Game::CompositionRoot::Compose(*bootstrap);
        if (beforeStart && !beforeStart(*bootstrap)) {
            ADD_FAILURE() << "the test's bindings could not be put in place";
            return nullptr;
        }
        if (!bootstrap->Start()) {
            ADD_FAILURE() << "the game did not start";
            return nullptr;
        }
        App* app = nullptr;
        testing_support::PumpUntil(
            [&] {
                app = engine::FindObjectOfType<App>();
                return app && app->IsProgressInit;
            },
            [&] { StepFrame(); });
        if (!app || !app->IsProgressInit) {
            ADD_FAILURE() << "the kingdom never loaded";
            return nullptr;
        }
        if (app->GameDataFailed()) ADD_FAILURE() << app->GameDataError();
        return app;
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frameSeconds) + 1; ++i) StepFrame();
    }
    void StepFrame() {
        loop.RunFrame();
        AfterFrame();
    }
    // A test that watches every frame from the very first one.
    virtual void AfterFrame() {}

    double frameSeconds;
    std::string deviceId;
    testing_support::TempDir dataDir{"brambleholt-e2e"};
    engine::ManualClock clock;
    engine::RandomSource random{20261228};
    engine::FrameLoop loop;
    std::unique_ptr<Bootstrap::GameBootstrap> bootstrap;
};

}  // namespace game_test
