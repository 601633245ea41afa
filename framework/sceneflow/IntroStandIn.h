#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"

namespace SceneFlow {

// Stands in for the intro cinematic until it exists: plays the skip's
// one-second fade, then asks for preloading, as the intro's skip does.
class IntroStandIn final : public engine::Component {
public:
    static constexpr double FadeSeconds = 1.0;

    void Construct(engine::di::SignalBus& signalBus) { _signalBus = &signalBus; }
    void Start() override;
    void OnDestroy() override { fade.Dispose(); }

    // Registers the scene at scenePath with one object carrying this component.
    static void RegisterScene(const std::string& scenePath, engine::di::SignalBus& signalBus);

private:
    engine::di::SignalBus* _signalBus = nullptr;
    engine::Subscription fade;
};

}  // namespace SceneFlow
