#include "framework/sceneflow/SceneFlowObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/sceneflow/GameStateService.h"
#include "framework/sceneflow/IntroStandIn.h"
#include "framework/sceneflow/PreGameScenePresenter.h"

namespace SceneFlow {

void AddSceneFlowObjects(Bootstrap::GameBootstrap& bootstrap) {
    bootstrap.AddToScene(std::string(Bootstrap::GameBootstrap::PreGameScene), [](engine::Scene& scene) {
        scene.CreateGameObject("PreGameScenePresenter").AddComponent<View::Presenters::PreGameScenePresenter>();
    });
    // The intro's scene path is its level id in the shipped registry.
    bootstrap.AddToScene(Services::GameStateService::IntroLevel, [](engine::Scene& scene) {
        scene.CreateGameObject("Intro").AddComponent<IntroStandIn>();
    });
}

}  // namespace SceneFlow
