#pragma once

#include <string>

namespace Bootstrap {
class GameBootstrap;
}

namespace Game {

// The developers' test scenes, opened with --scene (developer builds only).
void AddDeveloperScenes(Bootstrap::GameBootstrap& bootstrap);
// F12 opens the cheat popup in the game scene (developer builds only).
void AddDeveloperCheatKey(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene);

}  // namespace Game
