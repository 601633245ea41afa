/*
 * Turns two request signals into level loads. Initialize subscribes to them, so Construct must
 * have run first. A preloading request is announced, runs the outside start-up steps and loads the
 * game level when a timer ends, while an intro request loads the intro at once. Both roads end in
 * Load, which looks the level up by its id.
 */
#include "framework/sceneflow/GameStateService.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "framework/sceneflow/LevelLoaderService.h"
#include "framework/signals/LevelSignals.h"

namespace Services {

GameStateService::~GameStateService() { Dispose(); }

void GameStateService::Construct(engine::di::SignalBus& signalBus, LevelLoaderService& levelLoaderService,
                                 Config::LevelRegistry& levelRegistry, SceneFlow::IPreloadSteps& steps) {
    _signalBus = &signalBus;
    _levelLoaderService = &levelLoaderService;
    _levelRegistry = &levelRegistry;
    preloadSteps = &steps;
}

void GameStateService::Initialize() {
    preloadingRequest = engine::di::ScopedSignalSubscription(
        _signalBus->Subscribe<Signals::LevelSignals::PreloadingRequestSignal>([this] { Preload(); }));
    introRequest = engine::di::ScopedSignalSubscription(
        _signalBus->Subscribe<Signals::LevelSignals::LoadIntroRequestSignal>([this] { Intro(); }));
}

void GameStateService::Dispose() {
    // The callbacks and the timer capture this, so they have to end with the service. The
    // destructor runs this again, so a second call must do no harm.
    preloadingRequest = {};
    introRequest = {};
    gameTimer.Dispose();
}

void GameStateService::Load(std::string_view levelId) {
    const Data::LevelData* level = _levelRegistry->GetById(levelId);
    if (!level) {
        engine::Debug::LogError("[GameStateService] the level registry has no level \"" + std::string(levelId) + "\"");
        return;
    }
    _levelLoaderService->LoadLevel(*level);
}

void GameStateService::Intro() { Load(IntroLevel); }

void GameStateService::Game() { Load(GameLevel); }

void GameStateService::Preload() {
    // Goes out ahead of the steps; PreloaderRule answers it by putting up the loading screen.
    _signalBus->Fire(Signals::LevelSignals::PreloadingSignal{});
    preloadSteps->SendStartSessionEvent();
    preloadSteps->InitializeAds();
    preloadSteps->InitializeSocialServices();
    preloadSteps->InitializeBackendAccess();
    // A repeated request restarts the wait: with a second one 1.5 s after the first, the game
    // loads once, at 3.5 s.
    gameTimer.Dispose();
    gameTimer = engine::rx::Timer(PreloadSeconds).Subscribe([this](int64_t) { Game(); });
}

}  // namespace Services
