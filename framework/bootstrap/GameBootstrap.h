#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

#include "framework/bootstrap/BindingTable.h"

namespace engine::di {
class Container;
}

namespace Bootstrap {

// The game's start-up after the preferences are open: the project container
// from the installers and the registries, the scenes, and the first scene.
// Shutdown (or destruction) disposes the container; run it after the frame
// loop's shutdown, so the scenes' containers go first.
class GameBootstrap {
public:
    // The first scene; it holds GlobalInit and a scene context.
    static constexpr std::string_view PreGameScene = "PreGame";

    // configFolder empty: config/ under the assets folder.
    explicit GameBootstrap(std::filesystem::path configFolder = {});
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    // Later subsystems provide their bindings here before Start.
    BindingTable& Table() { return table; }
    // Later subsystems add their scene objects (App, the pre-game presenter)
    // to a scene, by scene name, before Start. They are built before the
    // scene's context, which injects them.
    void AddToScene(std::string sceneName, engine::SceneBuildStep step);

    // Starts the project container, registers the pre-game scene and a scene
    // for each level of the level registry (the "Main" level's scene holds
    // LazySceneContext, the others a scene context), and loads the pre-game
    // scene. False, logged, when the container cannot start.
    bool Start();
    engine::di::Container* Container() const;
    void Shutdown();

private:
    std::filesystem::path configFolder;
    BindingTable table = BindingTable::Game();
    std::map<std::string, std::vector<engine::SceneBuildStep>> sceneSteps;
    bool started = false;
};

}  // namespace Bootstrap
