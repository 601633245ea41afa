#pragma once

#include <memory>
#include <string>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "framework/sceneflow/ILoadingScreen.h"

namespace GameRules {

// Shows the loading screen when preloading begins and hides it 2 s after the
// game reports itself initialised.
class PreloaderRule {
public:
    PreloaderRule() = default;
    ~PreloaderRule();
    PreloaderRule(const PreloaderRule&) = delete;
    PreloaderRule& operator=(const PreloaderRule&) = delete;

    void Construct(engine::di::SignalBus& signalBus, SceneFlow::ILoadingScreenLoader& loader);
    void Initialize();
    void Dispose();

    void LoadPreloader();

    // The live screen, or null before preloading.
    SceneFlow::ILoadingScreen* View() const { return _viewObject.get(); }

private:
    void HideLater();

    engine::di::SignalBus* _signalBus = nullptr;
    SceneFlow::ILoadingScreenLoader* _loadingScreen = nullptr;
    std::unique_ptr<SceneFlow::ILoadingScreen> _viewObject;
    std::string _preloaderPath = "Prefabs/CanvasLoading";
    float _preloaderDeactivationTimer = 2;

    engine::di::ScopedSignalSubscription preloading;
    engine::di::ScopedSignalSubscription gameInitialized;
    engine::CompositeDisposable hideTimers;
};

}  // namespace GameRules
