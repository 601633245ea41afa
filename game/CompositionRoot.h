#pragma once

#include <filesystem>
#include <string>

namespace Bootstrap {
class GameBootstrap;
}
namespace engine {
class Scene;
}
namespace engine::di {
class Container;
}

namespace Game {

// Where the game is put together: every class that exists is bound into the
// installers' table, and the game scene gets its session objects.
class CompositionRoot {
public:
    // The scene of the "Main" level when the level registry names none.
    static constexpr const char* DefaultGameScene = "Game";

    // Before bootstrap.Start(). configFolder: the folder the bootstrap reads
    // its registries from (empty: the shipped one).
    static void Compose(Bootstrap::GameBootstrap& bootstrap, const std::filesystem::path& configFolder = {});

    // What App is injected with: the real adapters where their classes exist,
    // stand-ins for the interface and screens until they do.
    static void BindSessionServices(engine::di::Container& container);

    // App, Timer, AutoFunctionsBehaviour and Trader, each on its own object.
    static void BuildGameScene(engine::Scene& scene);

    // The scene the level registry gives the "Main" level.
    static std::string GameSceneName(const std::filesystem::path& configFolder);
};

}  // namespace Game
