/*
 * Waits one second after the component starts, then fires the preloading request that
 * GameStateService answers. RegisterScene supplies the scene and hands the bus to the component as
 * the scene is built.
 */
#include "framework/sceneflow/IntroStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Rx.h"
#include "framework/signals/LevelSignals.h"

namespace SceneFlow {

void IntroStandIn::Start() {
    fade.Dispose();
    fade = engine::rx::Timer(FadeSeconds).Subscribe([this](int64_t) {
        if (_signalBus) _signalBus->Fire(Signals::LevelSignals::PreloadingRequestSignal{});
    });
}

void IntroStandIn::RegisterScene(const std::string& scenePath, engine::di::SignalBus& signalBus) {
    // The callback holds the bus by reference, so the bus must outlive the registration.
    engine::SceneManager::Register(scenePath, [&signalBus](engine::Scene& scene) {
        engine::GameObject& object = engine::GameObject::CreateIn(scene, "Intro");
        object.AddComponent<IntroStandIn>().Construct(signalBus);
    });
}

}  // namespace SceneFlow
