/*
 * Registers the developers' test scenes and the cheat key as scene hooks when
 * BRAMBLEHOLT_DEV_TOOLS is defined. Otherwise both functions are empty, so callers need no build
 * check of their own.
 */
#include "game/DevToolsScenes.h"

#include "framework/bootstrap/GameBootstrap.h"

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <string>
#include <tuple>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/devtools/DevCheats.h"
#include "services/devtools/TestPresenters.h"

namespace Game {

void AddDeveloperScenes(Bootstrap::GameBootstrap& bootstrap) {
    // Named only by the scene templates.
    [[maybe_unused]] static const auto classes = std::make_tuple(
        &View::Presenters::FacebookTestPresenter::Describe, &View::Presenters::GoogleTestPresenter::Describe,
        &View::Presenters::NetworkTestPresenter::Describe, &View::Presenters::PlayerDataSyncTestPresenter::Describe);
    for (const char* name : {"FacebookTestScene", "GoogleTestScene", "NetworkTestScene", "PlayerDataSyncTestScene"}) {
        // The name is copied into the callback as a std::string, which also lets it be joined to
        // the folder: "NetworkTestScene" loads "GUI/DevTools/NetworkTestScene".
        bootstrap.AddToScene(name, [name = std::string(name)](engine::Scene& scene) {
            const auto made = engine::Resources::Load<engine::Template>("GUI/DevTools/" + name);
            // A missing template is logged and the hook ends before CreateGameObject, so no empty
            // object is left in the scene. Otherwise the template is instantiated on a new object
            // with the scene's name.
            if (!made) {
                engine::Debug::LogError("[DevTools] no template for the scene " + name);
                return;
            }
            engine::Instantiate(*made, &scene.CreateGameObject(name));
        });
    }
}

void AddDeveloperCheatKey(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene) {
    bootstrap.AddToScene(gameScene, [](engine::Scene& scene) {
        scene.CreateGameObject("CheatPopupKey").AddComponent<DevTools::CheatPopupKey>();
    });
}

}  // namespace Game

#else

namespace Game {

void AddDeveloperScenes(Bootstrap::GameBootstrap&) {}
void AddDeveloperCheatKey(Bootstrap::GameBootstrap&, const std::string&) {}

}  // namespace Game

#endif
