#pragma once

namespace Bootstrap {
class BindingTable;
}
namespace engine {
class GameObject;
}

namespace Game {

// The tutorial and its overlay control in place of their stand-ins.
void ProvideTutorialBindings(Bootstrap::BindingTable& table);
// The overlay layer, over everything else of the main screen.
void InstallTutorialOverlay(engine::GameObject& mainScreen);

}  // namespace Game
