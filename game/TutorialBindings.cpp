/*
 * Connects the tutorial, its overlay and the intro scene to the bootstrap. The bindings go into
 * the table by name, while the visible layers are created separately by InstallTutorialOverlay on
 * a main screen that must already exist.
 */
#include "game/TutorialBindings.h"

#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/sceneflow/GameStateService.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialOverlay.h"
#include "tutorial/intro/IntroCinematic.h"
#include "tutorial/intro/WhiteOutCanvas.h"

namespace Game {

void ProvideTutorialBindings(Bootstrap::BindingTable& table) {
    table.Provide("Tutorial", [](engine::di::Container& c) {
        // Binds the existing singleton by reference, so the container and direct users of
        // Tutorial::Instance() share one object. The two bindings below let the container make
        // theirs.
        c.Bind<Services::ITutorial>().FromInstance(static_cast<Services::ITutorial&>(Tutorial::Instance()));
    });
    table.Provide("OverlayControl", [](engine::di::Container& c) {
        c.Bind<Services::IOverlayControl>().To<OverlayControlService>().AsSingle();
    });
    table.Provide("WhiteOutCanvas", [](engine::di::Container& c) {
        c.Bind<View::IWhiteOutCanvas>().To<WhiteOutCanvasService>().AsSingle();
    });
}

void InstallTutorialOverlay(engine::GameObject& mainScreen) {
    OverlayControl::CreateIn(mainScreen);
    WhiteOutCanvas::CreateIn(mainScreen);
}

// The intro's scene path is its level id in the shipped registry.
void AddIntroScene(Bootstrap::GameBootstrap& bootstrap) {
    // BuildIntroScene is passed as a function, to be run for the scene registered under
    // IntroLevel.
    bootstrap.AddToScene(Services::GameStateService::IntroLevel, BuildIntroScene);
}

}  // namespace Game
