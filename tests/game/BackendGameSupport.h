#pragma once

// The whole game against the loopback backend a test starts: the shipped
// config pointed at it, and an internet check that is always online.

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "tests/fixtures/backend/TestBackend.h"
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

}  // namespace game_test
