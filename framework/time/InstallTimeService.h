#pragma once

namespace engine::di {
class Container;
}

// Binds TimeService as one non-lazy service (with its Initialize and Dispose)
// and sends GameSignals::StartGameSignal to its OnGameStarted, so the game
// tick starts when the game does. The container must hold the signal bus.
void InstallTimeService(engine::di::Container& container);
