#pragma once

namespace Bootstrap {
class GameBootstrap;
}

namespace SceneFlow {

// The pre-game scene's login prompt.
inline constexpr const char* AuthPopUpPath = "Prefabs/PreGame/AuthPopUp";

// Puts the pre-game presenter into the pre-game scene and the intro stand-in
// into the intro's scene; the scenes' contexts inject them. Call before Start.
void AddSceneFlowObjects(Bootstrap::GameBootstrap& bootstrap);

}  // namespace SceneFlow
