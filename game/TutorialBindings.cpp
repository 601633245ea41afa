#include "game/TutorialBindings.h"

#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialOverlay.h"

namespace Game {

void ProvideTutorialBindings(Bootstrap::BindingTable& table) {
    table.Provide("Tutorial", [](engine::di::Container& c) {
        c.Bind<Services::ITutorial>().FromInstance(static_cast<Services::ITutorial&>(Tutorial::Instance()));
    });
    table.Provide("OverlayControl", [](engine::di::Container& c) {
        c.Bind<Services::IOverlayControl>().To<OverlayControlService>().AsSingle();
    });
}

void InstallTutorialOverlay(engine::GameObject& mainScreen) { OverlayControl::CreateIn(mainScreen); }

}  // namespace Game
