#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/sceneflow/ILoadingScreen.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The loading screen that covers preloading and the first frames of the game
// scene: shown at full opacity, its text pulsing, kept across scene loads.
class LoadingScreenView final : public engine::Component {
public:
    static constexpr float TextFadeAlpha = 0.2f;
    static constexpr float TextFadeSeconds = 0.5f;

    // Set in the template.
    engine::Handle<engine::CanvasGroup> _canvas;
    engine::Handle<engine::Text> _text;

    static void Describe(engine::reflect::TypeBuilder<LoadingScreenView>& type);

protected:
    void Awake() override;
};

namespace SceneFlow {

// Builds the loading screen from its template under the resources folder.
class TemplateLoadingScreenLoader final : public ILoadingScreenLoader {
public:
    std::unique_ptr<ILoadingScreen> Load(const std::string& path) override;
};

}  // namespace SceneFlow
