#pragma once

// The whole game against the loopback backend a test starts: the shipped
// config pointed at it, and an internet check that is always online.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {

// The host's interfaces must not decide whether a loopback test is online.
class AlwaysReachable final : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override { return true; }
};

// The shipped config in folder, with only the discovery address changed to the backend's.
inline void WriteBackendConfig(const std::filesystem::path& folder, const testing_support::TestBackend& backend) {
    const std::filesystem::path shipped = std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "config";
    std::filesystem::copy(shipped, folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const auto file = folder / "NimbrelSettingsRegistry.json";
    nlohmann::json registry = nlohmann::json::parse(std::ifstream(file));
    ASSERT_FALSE(registry.at("RegistryItems").empty());
    registry["RegistryItems"][0]["ConfigUrl"] = backend.ConfigurationUrl();
    std::ofstream(file) << registry.dump(2);
}

// The composed game's internet check, always online; more binds the test's other stand-ins beside it.
inline bool ProvideAlwaysReachable(Bootstrap::GameBootstrap& game,
                                   std::function<void(engine::di::Container&)> more = {}) {
    return game.Table().Provide("CheckInternetConnectionService", [more](engine::di::Container& c) {
        c.Bind<Services::IInternetReachability>().To<AlwaysReachable>().AsSingle();
        if (more) more(c);
        Utils::InjectionExtensions::InstallService<Services::CheckInternetConnectionService>(c);
    });
}

// The composed game over the shipped config pointed at the backend, as a
// device of its own, with the config and its data in folders named after
// the test. Boot composes and starts it.
class BackendGameTest : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 0.05;

    BackendGameTest(std::string deviceId, const std::string& folders)
        : deviceId(std::move(deviceId)),
          configDir("brambleholt-" + folders + "-config"),
          dataDir("brambleholt-" + folders + "-data") {}

    void SetUp() override {
        ResetGameState();
        ASSERT_TRUE(backend.Start());
        WriteBackendConfig(configDir.Path(), backend);
        StartDevice(clock, FrameSeconds, dataDir.Path(), deviceId);
    }
    void TearDown() override {
        loop.Shutdown();
        bootstrap.reset();
        backend.Stop();
        ResetGameState();
        StopDevice();
    }
    void Boot() {
        bootstrap = std::make_unique<Bootstrap::GameBootstrap>(configDir.Path());
        Game::CompositionRoot::Compose(*bootstrap);
        ASSERT_TRUE(ProvideAlwaysReachable(*bootstrap));
        ASSERT_TRUE(bootstrap->Start());
    }
    // Frames until the condition holds. What it waits for comes from other
    // threads (the backend, saves), so the bound is in real time, not frames.
    bool StepUntil(const std::function<bool()>& done) {
        return testing_support::PumpUntil(done, [&] { loop.RunFrame(); });
    }

    std::string deviceId;
    testing_support::TestBackend backend;
    testing_support::TempDir configDir;
    testing_support::TempDir dataDir;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    LogCapture log;
    std::unique_ptr<Bootstrap::GameBootstrap> bootstrap;
};

}  // namespace game_test
