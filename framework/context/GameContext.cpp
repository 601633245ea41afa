/*
 * Listens to the application's pause, focus and quit notices and fires the matching signals on the
 * bus. Construct registers the listeners and Dispose removes them; the callbacks capture this and
 * use the stored bus, so the bus must live until then.
 */
#include "framework/context/GameContext.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/GameSignals.h"

namespace Services {

GameContext::~GameContext() { Dispose(); }

void GameContext::Construct(engine::di::SignalBus& bus) {
    // Drops listeners from an earlier Construct, which would otherwise fire each signal twice.
    Dispose();
    signalBus = &bus;
    // Starts from the real state, so OnPause can tell a change from a repeat.
    paused = engine::Application::IsPaused();
    quitSent = false;
    pauseListener = engine::Application::AddPauseListener([this](bool pause) { OnPause(pause); });
    focusListener = engine::Application::AddFocusListener([this](bool focus) { OnFocus(focus); });
    quitListener = engine::Application::AddQuitListener([this] { OnQuit(); });
}

void GameContext::Dispose() {
    for (uint64_t* id : {&pauseListener, &focusListener, &quitListener}) {
        // Zero marks a listener that is not registered, which lets Dispose run repeatedly.
        if (*id != 0) engine::Application::RemoveListener(*id);
        *id = 0;
    }
}

void GameContext::OnPause(bool pause) {
    if (pause == paused) return;
    paused = pause;
    signalBus->Fire(GameSignals::GamePause(pause));
}

void GameContext::OnFocus(bool focus) { signalBus->Fire(GameSignals::GameFocus(focus)); }

void GameContext::OnQuit() {
    if (quitSent) return;
    // Set before firing, so a handler that causes another quit notice does not send the signal
    // again.
    quitSent = true;
    engine::Debug::Log("<color=#ffffff>OnApplication Quit</color>");
    signalBus->Fire(GameSignals::GameQuit{});
}

}  // namespace Services
