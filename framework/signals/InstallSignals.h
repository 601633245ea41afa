#pragma once

namespace engine::di {
class Container;
class SignalBus;
}  // namespace engine::di

namespace Signals {

// Declares every signal the game sends between its subsystems, in catalogue
// order; those that may go unheard are declared OptionalSubscriber, so firing
// them with nobody listening is silent.
void InstallSignals(engine::di::SignalBus& bus);

// Binds a new signal bus into the container (which owns it) and declares the
// signals on it. Returns that bus.
engine::di::SignalBus& InstallSignals(engine::di::Container& container);

}  // namespace Signals
