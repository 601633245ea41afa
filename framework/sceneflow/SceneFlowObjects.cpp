/*
 * Registers a builder for the pre-game scene. When it runs, it creates the presenter's object and,
 * if the prompt's template loads, instantiates the prompt and gives the presenter a handle to it.
 */
#include "framework/sceneflow/SceneFlowObjects.h"

#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/context/AppVersionView.h"
#include "framework/sceneflow/AuthPopUpPresenter.h"
#include "framework/sceneflow/GameStateService.h"
#include "framework/sceneflow/PreGameScenePresenter.h"

namespace SceneFlow {

// The tuple only takes the two functions' addresses and calls neither. The builder captures
// nothing, so it does not depend on anything local to this call.
void AddSceneFlowObjects(Bootstrap::GameBootstrap& bootstrap) {
    // Named only by templates: referring to them keeps their files linked, so
    // their template classes are registered.
    [[maybe_unused]] static const auto templateClasses =
        std::make_tuple(&View::Presenters::AuthPopUpPresenter::Describe, &AppVersionView::Awake);
    bootstrap.AddToScene(std::string(Bootstrap::GameBootstrap::PreGameScene), [](engine::Scene& scene) {
        engine::GameObject& presenterObject = scene.CreateGameObject("PreGameScenePresenter");
        auto& presenter = presenterObject.AddComponent<View::Presenters::PreGameScenePresenter>();
        // The login prompt, hidden until the presenter shows it.
        if (const auto prompt = engine::Resources::Load<engine::Template>(AuthPopUpPath)) {
            engine::GameObject& holder = scene.CreateGameObject("PreGameUI");
            // The prompt becomes a child of the holder. If the template or the instance is
            // missing, the handle stays empty and ShowAuthPopUp does nothing.
            if (engine::GameObject* popup = engine::Instantiate(*prompt, &holder))
                presenter._authPopUpPresenter = engine::Handle<engine::GameObject>(popup);
        }
    });
}

}  // namespace SceneFlow
