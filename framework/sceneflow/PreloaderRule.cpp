/*
 * Ties the loading screen to two signals. PreloadingSignal makes LoadPreloader build a screen
 * through the loader and show it, and GameInitialized makes HideLater start the timer that hides
 * it. Construct must come before Initialize, which subscribes on the bus.
 */
#include "framework/sceneflow/PreloaderRule.h"

#include "engine/core/Debug.h"
#include "engine/rx/Rx.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/LevelSignals.h"

namespace GameRules {

PreloaderRule::~PreloaderRule() { Dispose(); }

void PreloaderRule::Construct(engine::di::SignalBus& signalBus, SceneFlow::ILoadingScreenLoader& loader) {
    _signalBus = &signalBus;
    _loadingScreen = &loader;
}

void PreloaderRule::Initialize() {
    preloading = engine::di::ScopedSignalSubscription(
        _signalBus->Subscribe<Signals::LevelSignals::PreloadingSignal>([this] { LoadPreloader(); }));
    gameInitialized = engine::di::ScopedSignalSubscription(
        _signalBus->Subscribe<GameSignals::GameInitialized>([this] { HideLater(); }));
}

void PreloaderRule::Dispose() {
    preloading = {};
    gameInitialized = {};
    // Cancels hides that are still waiting, since their callbacks capture this.
    hideTimers.Clear();
}

void PreloaderRule::LoadPreloader() {
    // A failed load leaves _viewObject null, which the hide callback checks for.
    _viewObject = _loadingScreen->Load(_preloaderPath);
    if (!_viewObject) {
        engine::Debug::LogError("[PreloaderRule] the loading screen \"" + _preloaderPath + "\" could not be loaded");
        return;
    }
    _viewObject->SetActive(true);
}

void PreloaderRule::HideLater() {
    // Timers add up instead of replacing each other: signals at 0 s and 1 s give hides at 2 s and
    // 3 s.
    hideTimers.Add(engine::rx::Timer(_preloaderDeactivationTimer).Subscribe([this](int64_t) {
        // Hidden, not destroyed: it stays for the rest of the run.
        if (_viewObject && _viewObject->Exists()) _viewObject->SetActive(false);
    }));
}

}  // namespace GameRules
