/*
 * Loads a level by one of two paths, chosen by the level that was loaded last. LoadAsync loads the
 * wanted level directly; UnloadAndLoadAsync reloads the last level, waits, then loads the wanted
 * one. Both publish their progress as a stream inside LoadingStarted. _loadingOperation ties the
 * callbacks to the newest load: disposing it clears a shared flag, and callbacks that find the
 * flag cleared do nothing.
 */
#include "framework/sceneflow/LevelLoaderService.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Rx.h"
#include "engine/rx/Subject.h"
#include "framework/signals/LevelSignals.h"

namespace Services {

namespace {

// Lets a load's callbacks see that a newer load or the service's end replaced it.
engine::Subscription MakeToken(const std::shared_ptr<std::atomic<bool>>& alive) {
    // Disposal only flips the flag; the engine's scene load is not cancelled, its outcome is just
    // ignored.
    return engine::Subscription([alive] { alive->store(false); });
}

}  // namespace

LevelLoaderService::~LevelLoaderService() { Dispose(); }

void LevelLoaderService::Construct(engine::di::SignalBus& signalBus) { _signalBus = &signalBus; }

void LevelLoaderService::Dispose() {
    // Silences the running load's callbacks, which capture this.
    _loadingOperation.Dispose();
    DisposableService::Dispose();
}

bool LevelLoaderService::IsOpen(const Data::LevelData& level) {
    return engine::SceneManager::GetSceneByName(level.Name) != nullptr ||
           engine::SceneManager::GetSceneByName(level.ScenePath) != nullptr;
}

void LevelLoaderService::LoadLevel(const Data::LevelData& level) {
    _nextLevel = level;
    // The reload path is taken only when the last level was neither single-scene nor additive.
    // Otherwise the wanted level is loaded directly, and if it is already open no load starts and
    // no signal is fired.
    if (!_loadedLevel || _loadedLevel->IsSingleScene || _loadedLevel->Additive) {
        if (!IsOpen(level)) LoadAsync();
        return;
    }
    UnloadAndLoadAsync();
}

void LevelLoaderService::LoadAsync() {
    // Retires the earlier load first, or its late completion would overwrite _loadedLevel.
    _loadingOperation.Dispose();
    auto progress = std::make_shared<engine::Subject<float>>();
    auto alive = std::make_shared<std::atomic<bool>>(true);
    _loadingOperation = MakeToken(alive);
    // A later LoadLevel can change _nextLevel while this load runs, so the callbacks keep their
    // own copy.
    const Data::LevelData level = *_nextLevel;
    auto operation = engine::SceneManager::LoadSceneAsync(
        level.ScenePath, level.IsSingleScene ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive);
    // Fired before the progress hook is attached, so listeners can subscribe to the stream ahead
    // of its first value.
    if (_signalBus) _signalBus->TryFire(Signals::LevelSignals::LoadingStarted(progress->AsObservable()));
    operation->OnProgress([progress, alive](float value) {
        if (*alive) progress->OnNext(value);
    });
    operation->OnCompleted([this, progress, alive, level](engine::SceneLoadOperation& done) {
        if (!*alive) return;
        // On failure _loadedLevel keeps the previous level, the stream ends with an error and
        // LoadingCompleted is not fired.
        if (!done.Succeeded()) {
            const std::string message = "[LevelLoaderService] could not load " + level.ToString();
            progress->OnError(engine::StreamError{message});
            engine::Debug::LogError(message);
            return;
        }
        // Set before the stream ends and the signal fires, so listeners that read LoadedLevel see
        // the new level.
        _loadedLevel = level;
        progress->OnCompleted();
        if (_signalBus) _signalBus->TryFire(Signals::LevelSignals::LoadingCompleted(level.Name));
    });
}

void LevelLoaderService::UnloadAndLoadAsync() {
    _loadingOperation.Dispose();
    auto progress = std::make_shared<engine::Subject<float>>();
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto delay = std::make_shared<engine::Subscription>();
    // The delay timer does not exist until the reload completes, so disposal reaches it through a
    // shared holder that is filled in later.
    _loadingOperation = engine::Subscription([alive, delay] {
        alive->store(false);
        delay->Dispose();
    });
    const Data::LevelData current = *_loadedLevel;
    auto operation = engine::SceneManager::LoadSceneAsync(current.ScenePath, engine::LoadSceneMode::Single);
    if (_signalBus) _signalBus->TryFire(Signals::LevelSignals::LoadingStarted(progress->AsObservable()));
    operation->OnProgress([progress, alive](float value) {
        if (*alive) progress->OnNext(value);
    });
    operation->OnCompleted([this, progress, alive, delay, current](engine::SceneLoadOperation& done) {
        if (!*alive) return;
        if (!done.Succeeded()) {
            const std::string message = "[LevelLoaderService] could not reload " + current.ToString();
            progress->OnError(engine::StreamError{message});
            engine::Debug::LogError(message);
            return;
        }
        *delay = engine::rx::Timer(UnloadDelaySeconds).Subscribe([this, progress, alive](int64_t) {
            if (!*alive) return;
            // _nextLevel is read when the timer fires, 0.3 s after the reload, not when the reload
            // began.
            if (_nextLevel) engine::SceneManager::LoadScene(_nextLevel->ScenePath, engine::LoadSceneMode::Single);
            progress->OnCompleted();
        });
    });
}

}  // namespace Services
