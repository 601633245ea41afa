// The whole game against the loopback backend: a device that has played
// offline-first holds its local profile; the server holds a newer one. At the
// next start the player is offered the choice, and the test answers it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/Gzip.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/NetworkSettings.h"
#include "framework/session/App.h"
#include "framework/signals/ProgressSignals.h"
#include "game/CompositionRoot.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/progress/RemoteProgress.h"
#include "persistence/save/DataManager.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "tests/game/BackendGameSupport.h"
#include "tests/game/GameTestSupport.h"
#include "tests/framework/log/LogCapture.h"

namespace {

// Boots the whole game twice against one backend and one data directory, so that the second boot
// meets a server copy the test has edited to be newer. A substitute chooser leaves the callbacks
// it receives in a global, and the test body calls them between frames. StepUntil drives both runs
// by pumping frames until a state is seen, and Stop separates them by tearing down the loop, the
// bootstrap and the game state. The body runs once for each answer, and the parameter switches
// what it expects.
constexpr double FrameSeconds = 0.05;
constexpr const char* DeviceId = "device-choice-e2e-5b1d0e77";

// The test's hand on the chooser: it records what was shown and answers when told.
struct ChooserState {
    // A list rather than a flag: the first run needs it empty to show that no offer came, the
    // second reads the version texts from its last entry.
    std::vector<Data::ProgressChoiceView> shown;
    // Kept past the end of Show, because the body answers many frames later. True keeps the server
    // copy, false the local one.
    std::function<void(bool)> answer;
    std::function<bool()> mayClose;
};
// Global because the container builds the chooser itself and the test holds no pointer to it.
// SetUp clears it, so one parameter's offers are not seen by the next.
ChooserState chooserState;

class TestChooser final : public Data::IProgressChooser {
public:
    void Show(const Data::ProgressChoiceView& view, std::function<void(bool)> answer,
              std::function<bool()> mayClose) override {
        chooserState.shown.push_back(view);
        chooserState.answer = std::move(answer);
        chooserState.mayClose = std::move(mayClose);
    }
    void Hide() override {}
};

// The profile holds its inventory as JSON text inside JSON, so it takes two parses to reach the
// count. A missing key makes at() throw, which fails the test instead of passing for zero
// diamonds.
float DiamondsIn(const std::string& profileText) {
    const auto profile = nlohmann::json::parse(profileText);
    const auto inventory = nlohmann::json::parse(profile.at("Inventory").get<std::string>());
    return inventory.at("Items").at("diamond").at("Items").at(0).at("Count").get<float>();
}

class ProgressChoiceSessionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        game_test::ResetGameState();
        chooserState = {};
        ASSERT_TRUE(backend.Start());
        // Comes after the backend has started, since the config is written from it.
        game_test::WriteBackendConfig(configDir.Path(), backend);
        game_test::StartDevice(clock, FrameSeconds, dataDir.Path(), DeviceId);
    }
    void TearDown() override {
        // The game goes down before the backend it talks to. This is safe to run after a test that
        // stopped half-way: resetting an empty bootstrap does nothing, and Stop always leaves a
        // fresh loop behind.
        Stop();
        backend.Stop();
        game_test::ResetGameState();
        game_test::StopDevice();
    }
    void Boot() {
        bootstrap = std::make_unique<Bootstrap::GameBootstrap>(configDir.Path());
        Game::CompositionRoot::Compose(*bootstrap);
        // Both replacements go in between Compose and Start, so the game starts with them in
        // place. Their results are asserted, so a refused one ends the boot here.
        ASSERT_TRUE(game_test::ProvideAlwaysReachable(*bootstrap));
        ASSERT_TRUE(bootstrap->Table().Provide("ProgressChooser", [](engine::di::Container& c) {
            c.Bind<Data::IProgressChooser>().To<TestChooser>().AsSingle();
        }));
        ASSERT_TRUE(bootstrap->Start());
    }
    void Stop() {
        // The loop shuts down while the bootstrap and its container still exist. The new loop at
        // the end is what lets Boot be called a second time.
        loop->Shutdown();
        bootstrap.reset();
        game_test::ResetGameState();
        loop = std::make_unique<engine::FrameLoop>();
    }
    // Frames until the condition holds. What it waits for comes from other
    // threads (the backend, saves), so the bound is in real time, not frames.
    bool StepUntil(const std::function<bool()>& done) {
        return testing_support::PumpUntil(done, [&] { loop->RunFrame(); });
    }
    bool GameRunning() {
        // Looked up on each call, since there may be no App yet while the game starts and the
        // second boot makes another one.
        App* app = engine::FindObjectOfType<App>();
        return app && app->IsProgressInit;
    }
    // Empty text means nothing is stored, which is what the first run's wait for a save relies on.
    std::string StoredProfile() { return Data::DataManager::RawLoad().value_or(""); }

    testing_support::TestBackend backend;
    testing_support::TempDir configDir{"brambleholt-choice-config"};
    testing_support::TempDir dataDir{"brambleholt-choice-data"};
    engine::ManualClock clock;
    std::unique_ptr<engine::FrameLoop> loop = std::make_unique<engine::FrameLoop>();
    LogCapture log;
    std::unique_ptr<Bootstrap::GameBootstrap> bootstrap;
};

TEST_P(ProgressChoiceSessionTest, TheChosenProgressIsKept) {
    const bool keepServerCopy = GetParam();

    // First run: a fresh device saves its kingdom; the server has nothing yet.
    Boot();
    // Both conditions matter: only once the server has been asked does an empty list of offers
    // prove anything.
    ASSERT_TRUE(StepUntil([&] { return GameRunning() && game_test::ServerCopyChecked(backend); }));
    EXPECT_TRUE(chooserState.shown.empty());
    auto& bus = bootstrap->Container()->Resolve<engine::di::SignalBus>();
    bus.Fire(Signals::ProgressSignals::SaveRequest{});
    ASSERT_TRUE(StepUntil([&] { return !StoredProfile().empty(); }));
    const std::string local = StoredProfile();
    const auto localProfile = nlohmann::json::parse(local);
    const uint64_t localVersion = localProfile.at("Version").get<uint64_t>();
    const float localDiamonds = DiamondsIn(local);
    Stop();

    // Another device played on: the server copy is newer and richer.
    auto serverProfile = localProfile;
    // The gap of 5 leaves room for the second run's own start-up save. With a local version of 3
    // the server holds 8, and a running profile of 4 is still the older one.
    serverProfile["Version"] = localVersion + 5;
    // Unpacked, changed and dumped back to text, because the profile keeps its inventory as a
    // string.
    auto serverInventory = nlohmann::json::parse(serverProfile.at("Inventory").get<std::string>());
    serverInventory["Items"]["diamond"]["Items"][0]["Count"] = 777;
    serverProfile["Inventory"] = serverInventory.dump();
    // A second marker beside the diamonds, found in the server copy alone.
    serverProfile["CompletedQuests"] = {"quest_from_the_other_device"};
    backend.SetProfile(1, serverProfile.dump());

    // Second run: the choice is offered; nothing is saved while it waits.
    Boot();
    ASSERT_TRUE(StepUntil([&] { return !chooserState.shown.empty(); })) << "no choice offered";
    // The running local profile, saved once more at start-up before the check went out.
    const uint64_t runningVersion = PlayerDataHandler::Instance().PlayerData().Version;
    EXPECT_LT(runningVersion, localVersion + 5);
    EXPECT_EQ(chooserState.shown.back().LocalVersionText, "V." + std::to_string(runningVersion));
    EXPECT_EQ(chooserState.shown.back().RemoteVersionText, "V." + std::to_string(localVersion + 5));
    EXPECT_FALSE(chooserState.mayClose()) << "the chooser cannot be dismissed";
    // Drops the start-up traffic, so that the check for uploads below sees just those made while
    // the choice waits.
    backend.ClearRequests();
    const std::string storedWhenOffered = StoredProfile();
    EXPECT_FLOAT_EQ(DiamondsIn(storedWhenOffered), localDiamonds);
    // Resolved again, since the first run's bus belonged to the bootstrap that Stop destroyed.
    auto& liveBus = bootstrap->Container()->Resolve<engine::di::SignalBus>();
    liveBus.Fire(Signals::ProgressSignals::ServerSaveRequest{});
    // A fixed 100 frames, 5 seconds of game time, because there is no condition to wait on for
    // something that must not happen.
    for (int i = 0; i < 100; ++i) loop->RunFrame();
    EXPECT_EQ(StoredProfile(), storedWhenOffered) << "the waiting game saved over the local profile";
    EXPECT_TRUE(backend.RequestsTo("/api/Player/Save").empty()) << "the waiting game uploaded";
    EXPECT_EQ(DiamondsIn(backend.Profile().Text), 777);

    chooserState.answer(keepServerCopy);
    ASSERT_TRUE(StepUntil([&] { return GameRunning() && !Data::DataManager::IsLoadingProgress; }));
    const float expectedDiamonds = keepServerCopy ? 777 : localDiamonds;
    EXPECT_FLOAT_EQ(InventoryKeeper::Instance().GetCountOf("diamond"), expectedDiamonds);
    const auto& quests = PlayerDataHandler::Instance().PlayerData().CompletedQuests;
    // Compares two booleans, so the quest must be present with the server copy and absent with the
    // local one.
    EXPECT_EQ(std::find(quests.begin(), quests.end(), "quest_from_the_other_device") != quests.end(), keepServerCopy);

    // The kept progress is saved and uploaded numbered past both copies.
    liveBus.Fire(Signals::ProgressSignals::ServerSaveRequest{});
    ASSERT_TRUE(StepUntil([&] {
        return !backend.RequestsTo("/api/Player/Save").empty() &&
               PlayerDataHandler::Instance().PlayerData().LastDateRemoteSave.has_value();
    })) << "never uploaded, or the confirmed upload's date was not kept";
    const std::string uploaded = backend.Profile().Text;
    // Holds for the local answer too: with 3 on the device and 8 on the server, the upload must be
    // at least 9, or the server's old number would still be ahead of the kept progress.
    EXPECT_GT(nlohmann::json::parse(uploaded).at("Version").get<uint64_t>(), localVersion + 5);
    EXPECT_FLOAT_EQ(DiamondsIn(uploaded), expectedDiamonds);
    EXPECT_FLOAT_EQ(DiamondsIn(StoredProfile()), expectedDiamonds);
}

INSTANTIATE_TEST_SUITE_P(EitherAnswer, ProgressChoiceSessionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ServerCopy" : "LocalCopy"; });

}  // namespace
