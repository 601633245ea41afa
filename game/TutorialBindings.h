#pragma once

namespace Bootstrap {
class BindingTable;
class GameBootstrap;
}
namespace engine {
class GameObject;
}

namespace Game {

// The tutorial, its overlay control and the white cover in place of their stand-ins.
void ProvideTutorialBindings(Bootstrap::BindingTable& table);
// The overlay layer over everything else of the main screen, and the white cover over that.
void InstallTutorialOverlay(engine::GameObject& mainScreen);
// The first launch's intro in its own scene.
void AddIntroScene(Bootstrap::GameBootstrap& bootstrap);

}  // namespace Game
