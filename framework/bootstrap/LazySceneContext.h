#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Bootstrap {

// The game scene's injection comes late: half a second (scaled) after the
// scene opens, a SceneContext is added to this object, which builds the scene
// container and injects App. Without a project container (the game scene
// opened first) nothing is injected and the pre-game scene is loaded after
// 0.1 s instead.
class LazySceneContext : public engine::Component {
public:
    static constexpr float InjectDelaySeconds = 0.5f;
    static constexpr float NoProjectDelaySeconds = 0.1f;
    // The scene of build index 2 in the original build list: the pre-game
    // scene, whose context brings up the project container.
    static constexpr std::string_view FallbackScene = "PreGame";

    // Serialised, and not read.
    bool LoadThisSceneOnInit = false;

protected:
    void Awake() override;

private:
    engine::Routine AddContextLater(float delay);
    engine::Routine LoadFallbackLater(float delay);
};

}  // namespace Bootstrap
