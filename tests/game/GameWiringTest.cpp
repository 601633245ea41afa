// The assembled game as a player's machine runs it: the shipped configuration
// pointed at the loopback backend, the bundled data and a fresh data folder.
// Only the host's network interfaces are replaced (a loopback test must not
// depend on them); everything else is what the composition root binds.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/sdk/IDeepLinks.h"
#include "engine/sdk/IEngineAds.h"
#include "engine/sdk/LocalPlatformGameServices.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/NetworkSettings.h"
#include "framework/session/App.h"
#include "framework/session/IServerSync.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "game/CompositionRoot.h"
#include "persistence/analytics/QuestEvent.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/game/BackendGameSupport.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Boots the whole composed game against a test backend and checks what only shows once its parts
// are joined: profile fields, the quest report, sound, ads, deep links and the download of the
// server copy. SetUp boots the game, and each test calls Run to step it through login, the game
// scene's start-up and the login's server check. After that the tests drive services taken from
// the project container and watch signals, log lines or backend requests. ServerSave needs Run
// first, because saving stays blocked until that check is answered.
constexpr const char* DeviceId = "device-wiring-5c0ffee1";

class GameWiringTest : public game_test::BackendGameTest {
protected:
    GameWiringTest() : BackendGameTest(DeviceId, "wiring") {}

    void SetUp() override {
        // Set before the base SetUp and Boot, so the audio system is already silent when the game
        // starts.
        engine::AudioSystem::ForceSilent(true);
        BackendGameTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this test
        // Boot would still run on a half-prepared fixture.
        if (HasFatalFailure()) return;
        Boot();
    }
    void TearDown() override {
        // The game goes first, then the audio state, and silence is lifted last. The silent flag
        // is static, so leaving it set would carry over into later tests in the same process.
        BackendGameTest::TearDown();
        engine::AudioSystem::ResetForTests();
        engine::AudioSystem::ForceSilent(false);
    }

    engine::di::Container& Project() { return *bootstrap->Container(); }

    // Booted, logged in and with a profile in place.
    void Run() {
        auto& bus = Project().Resolve<engine::di::SignalBus>();
        int initialised = 0;
        // Subscribed before the first step, so the signal cannot pass unseen. The handler writes
        // to a local, so the subscription is scoped to end with Run.
        engine::di::ScopedSignalSubscription init(bus.Subscribe<GameSignals::GameInitialized>([&] { ++initialised; }));
        ASSERT_TRUE(StepUntil([&] { return initialised > 0; })) << "the device never logged in";
        // The search is repeated after each step because App appears only once its scene is open.
        // The pointer found stays in the fixture for the tests.
        ASSERT_TRUE(StepUntil([&] {
            app = engine::FindObjectOfType<App>();
            return app && app->IsProgressInit;
        })) << "the game scene never finished its start-up";
        ASSERT_FALSE(app->GameDataFailed()) << app->GameDataError();
        // The login's check of the server copy blocks saving until it is answered.
        ASSERT_TRUE(StepUntil([&] { return game_test::ServerCopyChecked(backend); })) << "the server copy never answered";
    }

    // Asks for an upload by signal and returns the profile the backend then holds. Old requests
    // are cleared first and a new save request is waited for, since a profile left by an earlier
    // upload would satisfy the Present half at once. Text that does not parse gives a discarded
    // value instead of an exception, and is_object() is false for it.
    nlohmann::json ServerSave() {
        backend.ClearRequests();
        Project().Resolve<engine::di::SignalBus>().Fire(Signals::ProgressSignals::ServerSaveRequest{});
        EXPECT_TRUE(StepUntil([&] { return backend.Profile().Present && !backend.RequestsTo("/api/Player/Save").empty(); }));
        return nlohmann::json::parse(backend.Profile().Text, nullptr, false);
    }

    App* app = nullptr;
};

TEST_F(GameWiringTest, ANewProfileCarriesThePlatformFactsIntoTheStoredAndTheUploadedCopy) {
    Run();
    const nlohmann::json uploaded = ServerSave();
    ASSERT_TRUE(uploaded.is_object()) << backend.Profile().Text.substr(0, 200);

    const std::optional<std::string> storedText = Data::DataManager::RawLoad();
    ASSERT_TRUE(storedText.has_value() && !storedText->empty()) << "nothing stored under PLAYER_PROGRESS";
    const nlohmann::json stored = nlohmann::json::parse(*storedText, nullptr, false);
    ASSERT_TRUE(stored.is_object());

    // Both copies pass through the same checks. A missing key reads as an empty string, which
    // fails each comparison here.
    for (const nlohmann::json* profile : {&stored, &uploaded}) {
        EXPECT_EQ(profile->value("UserID", ""), DeviceId);
        EXPECT_EQ(profile->value("CurrentLanguage", ""), "en");
        EXPECT_EQ(profile->value("DeviceType", ""), "Desktop");
        EXPECT_EQ(profile->value("DeviceModel", ""), engine::sdk::DeviceInfo::DeviceModel());
        // Two empty model names would pass the comparison above, so emptiness is ruled out
        // separately.
        EXPECT_FALSE(profile->value("DeviceModel", "").empty());
        EXPECT_EQ(profile->value("GoogleUserID", ""), "none") << "nobody is signed in to the game services";
    }
}

TEST_F(GameWiringTest, TheQuestReportCountsTheInventoryAndTheDiamondSoundPlays) {
    Run();
    InventoryBridge& bridge = InventoryBridge::Instance();
    // The three amounts differ, so a report that swapped two of these fields would not match the
    // counts below.
    bridge.AddToInventory("!library", 3, nullptr);
    bridge.AddToInventory("!Science", 7, nullptr);
    bridge.AddToInventory("!Military", 2, nullptr);

    auto& bus = Project().Resolve<engine::di::SignalBus>();
    std::shared_ptr<Network::Events::QuestEvent> quest;
    engine::di::ScopedSignalSubscription events(
        bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>([&](const Signals::AnalyticsSignals::SendEventRequest& s) {
            if (auto q = std::dynamic_pointer_cast<Network::Events::QuestEvent>(s.Event)) quest = q;
        }));
    PlayerDataHandler::Instance().AddQuestCompleteEvent("quest_wiring");
    // No frame is stepped after the call, so the event has to arrive while AddQuestCompleteEvent
    // runs. The shared pointer keeps it alive after the handler returns.
    ASSERT_NE(quest, nullptr) << "the quest report never reached the dispatcher";
    EXPECT_EQ(quest->UserId, DeviceId);
    EXPECT_FLOAT_EQ(quest->LibraryLevel, bridge.GetCountOf("!library"));
    EXPECT_FLOAT_EQ(quest->KnowledgeSpentOnScience, bridge.GetCountOf("!Science"));
    EXPECT_FLOAT_EQ(quest->KnowledgeSpentOnMilitary, bridge.GetCountOf("!Military"));
    EXPECT_FLOAT_EQ(quest->KnowledgeSpentOnEconomy, bridge.GetCountOf("!Economy"));
    // Comparing with the bridge would also pass if both sides were 0. The floor of 3 shows that
    // the added libraries were counted, and it allows for any already owned.
    EXPECT_GE(quest->LibraryLevel, 3.0f);
    EXPECT_EQ(quest->TechnologyLevel,
              static_cast<int32_t>(PlayerDataHandler::Instance().PlayerData().ResearchedTechs.size()));

    // Other sounds may already be playing, so the test looks for a rise of exactly one.
    const int playing = engine::AudioSystem::PlayingCount();
    bridge.AddToInventory("diamond", 1, nullptr);
    EXPECT_EQ(engine::AudioSystem::PlayingCount(), playing + 1) << "no diamond sound";
}

TEST_F(GameWiringTest, PreloadingStartsTheAdsAndTheRunningGameLogsDeepLinks) {
    // Has to come before Run, which steps the game through the preloading.
    EXPECT_FALSE(Project().Resolve<engine::sdk::IEngineAds>().IsInitialized()) << "not before the preloading";
    Run();
    EXPECT_TRUE(Project().Resolve<engine::sdk::IEngineAds>().IsInitialized());
    Project().Resolve<engine::sdk::LocalDeepLinks>().Open("tesseldl://brambleholt/gift");
    bool logged = false;
    for (const auto& [level, line] : log.Lines())
        logged = logged || line == "[App] -> used deep link: tesseldl://brambleholt/gift";
    EXPECT_TRUE(logged);
}

// Signed in to the game services, start-up's server road reaches the backend:
// the download gives the uploaded copy, and the profile names the player.
TEST_F(GameWiringTest, ASignedInPlayerDownloadsTheServerCopyAndIsNamedInTheProfile) {
    Run();
    auto& platform = Project().Resolve<engine::sdk::IPlatformGameServices>();
    auto* local = dynamic_cast<engine::sdk::LocalPlatformGameServices*>(&platform);
    // SetAvailableUser is called on the local implementation, so the test stops here if another
    // one is bound.
    ASSERT_NE(local, nullptr);
    local->SetAvailableUser(engine::sdk::PlatformUser{"player-77", "Player", "", ""});
    bool signedIn = false;
    local->Authenticate([&](bool ok, const std::string&) { signedIn = ok; });
    ASSERT_TRUE(StepUntil([&] { return signedIn; }));

    Session::IServerSync& sync = Project().Resolve<Session::IServerSync>();
    EXPECT_TRUE(sync.Authorized());
    // Uploaded after the sign-in, so the profile can carry the player's id, and the backend has a
    // copy for the download below.
    const nlohmann::json uploaded = ServerSave();
    EXPECT_EQ(uploaded.value("GoogleUserID", ""), "player-77");

    // Empty means no answer yet, while false means the server answered without a copy. A plain
    // bool could not tell these apart.
    std::optional<bool> answer;
    sync.GetProgressFromServer(true, [&](bool found) { answer = found; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); })) << "the download never answered";
    EXPECT_TRUE(*answer);
    // ServerSave cleared the recorded requests, so the load made at login does not count here.
    EXPECT_FALSE(backend.RequestsTo("/api/Player/Load").empty());
    const nlohmann::json downloaded = nlohmann::json::parse(sync.RemoteProgressText(), nullptr, false);
    ASSERT_TRUE(downloaded.is_object()) << sync.RemoteProgressText().substr(0, 200);
    EXPECT_EQ(downloaded.value("UserID", ""), DeviceId);
}

}  // namespace
