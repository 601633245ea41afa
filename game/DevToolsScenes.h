#pragma once

namespace Bootstrap {
class GameBootstrap;
}

namespace Game {

// The developers' test scenes, opened with --scene (developer builds only).
void AddDeveloperScenes(Bootstrap::GameBootstrap& bootstrap);

}  // namespace Game
