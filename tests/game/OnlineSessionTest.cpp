// The whole game against the loopback backend: the shipped configuration with
// the backend's discovery address, the bundled data, a fresh data folder; the
// device logs in and the profile goes up.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "fixtures/PumpUntil.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/Gzip.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/NetworkSettings.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/time/Timer.h"
#include "game/CompositionRoot.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ServerApi.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/BackendGameSupport.h"
#include "tests/game/GameTestSupport.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "tests/framework/log/LogCapture.h"

namespace {

constexpr const char* DeviceId = "device-online-e2e-7f3a9c21";

class OnlineSessionTest : public game_test::BackendGameTest {
protected:
    OnlineSessionTest() : BackendGameTest(DeviceId, "online") {}

    // Game time only, up to seconds of it: for what play itself brings about.
    // Answers whether the condition came to hold.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds / FrameSeconds); frames > 0 && !done(); --frames) loop.RunFrame();
        return done();
    }
};

TEST_F(OnlineSessionTest, AFreshDeviceLogsInAndUploadsItsProfileOnAServerSave) {
    Boot();
    auto& bus = bootstrap->Container()->Resolve<engine::di::SignalBus>();
    int initialised = 0;
    engine::di::ScopedSignalSubscription initSubscription(
        bus.Subscribe<GameSignals::GameInitialized>([&] { ++initialised; }));

    ASSERT_TRUE(StepUntil([&] { return !backend.RequestsTo("/api/Account/DeviceLogin").empty() && initialised > 0; }))
        << "no device login reached the backend";
    const auto login = backend.LastRequestTo("/api/Account/DeviceLogin");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(nlohmann::json::parse(login->Body).value("DeviceId", ""), DeviceId);
    EXPECT_FALSE(backend.RequestsTo("/config").empty()) << "discovery comes before the login";

    App* app = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        app = engine::FindObjectOfType<App>();
        return app && app->IsProgressInit;
    })) << "the game scene never finished its progress";
    ASSERT_FALSE(app->GameDataFailed()) << app->GameDataError();
    // The login's check of the server copy blocks saving until it is answered.
    ASSERT_TRUE(StepUntil([&] { return game_test::ServerCopyChecked(backend); })) << "the server copy never answered";

    backend.ClearRequests();
    bus.Fire(Signals::ProgressSignals::ServerSaveRequest{});
    // No play while the upload goes out: the two minutes below count from this save.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !backend.RequestsTo("/api/Player/Save").empty(); },
                                           [] { engine::MainThread::Drain(); }))
        << "the server save never reached the backend";
    const auto save = backend.LastRequestTo("/api/Player/Save");
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->Method, "POST");
    const auto authorization = save->Header("Authorization");
    ASSERT_TRUE(authorization.has_value()) << "the upload carries no bearer";
    EXPECT_EQ(authorization->rfind("Bearer ", 0), 0u) << *authorization;
    const auto* part = save->Part("profileSave");
    ASSERT_NE(part, nullptr) << "no profileSave part in the upload";

    std::string error;
    const auto unpacked = engine::Gzip::Decompress(engine::AsBytes(part->Data), engine::Gzip::DefaultMaxOutput, &error);
    ASSERT_TRUE(unpacked.has_value()) << "profileSave is not gzip: " << error;
    const std::string text(unpacked->begin(), unpacked->end());
    const auto profile = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(profile.is_discarded()) << "the uploaded profile is not JSON: " << text.substr(0, 200);
    ASSERT_TRUE(profile.is_object());
    EXPECT_TRUE(profile.contains("Inventory")) << text.substr(0, 400);
    EXPECT_TRUE(backend.Profile().Present) << "the backend did not accept the upload";

    // Play uploads again on its own: at the first autosave (every 30 s) once
    // two minutes have ticked, not before.
    backend.ClearRequests();
    auto uploaded = [&] { return !backend.RequestsTo("/api/Player/Save").empty(); };
    EXPECT_FALSE(PlayUntil(uploaded, 115)) << "uploaded before two minutes";
    // By 155 s the due autosave has been asked for. Its write and the upload it
    // starts finish on other threads in real time and need no more play, only
    // the main thread's queue.
    const bool due = PlayUntil(uploaded, 40);
    EXPECT_TRUE(due || testing_support::PumpUntil(uploaded, [] { engine::MainThread::Drain(); }))
        << "no upload after two minutes of play";

    // Only a short form of the device id may be logged.
    bool loggedLogin = false;
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find(DeviceId), std::string::npos) << line;
        loggedLogin = loggedLogin || line.find("Try login") != std::string::npos;
    }
    EXPECT_TRUE(loggedLogin) << "the login line the check above guards was never logged";
}

}  // namespace
