/*
 * Declares the service with borrowed pointers to its collaborators and its own subscriptions and
 * timer. The order of calls is Construct, Initialize, then Dispose, which the destructor repeats.
 */
#pragma once

#include <string_view>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "framework/config/LevelRegistry.h"
#include "framework/sceneflow/IPreloadSteps.h"

namespace Services {

class LevelLoaderService;

// Drives the road from the pre-game scene: the intro or preloading, then the game scene.
class GameStateService {
public:
    static constexpr const char* IntroLevel = "Intro_8_26";
    static constexpr const char* GameLevel = "Main";
    // The wait is fixed: nothing checks whether work begun by the preload steps has finished.
    static constexpr double PreloadSeconds = 2.0;

    GameStateService() = default;
    ~GameStateService();
    // Copying is off because the subscriptions and the timer hold callbacks that capture this.
    GameStateService(const GameStateService&) = delete;
    GameStateService& operator=(const GameStateService&) = delete;

    void Construct(engine::di::SignalBus& signalBus, LevelLoaderService& levelLoaderService,
                   Config::LevelRegistry& levelRegistry, SceneFlow::IPreloadSteps& preloadSteps);
    void Initialize();
    void Dispose();

    void Preload();
    void Intro();
    void Game();

private:
    // Ids are looked up in the level registry, so both level constants need a row there.
    void Load(std::string_view levelId);

    // Not owned, and used without null checks, so Construct must come first.
    engine::di::SignalBus* _signalBus = nullptr;
    LevelLoaderService* _levelLoaderService = nullptr;
    Config::LevelRegistry* _levelRegistry = nullptr;
    SceneFlow::IPreloadSteps* preloadSteps = nullptr;
    engine::di::ScopedSignalSubscription preloadingRequest;
    engine::di::ScopedSignalSubscription introRequest;
    engine::Subscription gameTimer;
};

}  // namespace Services
