#pragma once

namespace Bootstrap {
class GameBootstrap;
}

namespace SceneFlow {

// The pre-game scene's login prompt.
inline constexpr const char* AuthPopUpPath = "Prefabs/PreGame/AuthPopUp";

// Puts the pre-game presenter into the pre-game scene; its context injects it.
// Call before Start.
void AddSceneFlowObjects(Bootstrap::GameBootstrap& bootstrap);

}  // namespace SceneFlow
