#pragma once

#include <cstdint>

namespace engine::di {
class SignalBus;
}

namespace Services {

// Turns the application's quit, pause and focus notices into game signals.
class GameContext {
public:
    GameContext() = default;
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    void Construct(engine::di::SignalBus& signalBus);
    void Dispose();

private:
    void OnPause(bool pause);
    void OnFocus(bool focus);
    void OnQuit();

    engine::di::SignalBus* signalBus = nullptr;
    uint64_t pauseListener = 0;
    uint64_t focusListener = 0;
    uint64_t quitListener = 0;
    // A report of the state already known (a platform's report at start) is
    // not a change and fires nothing.
    bool paused = false;
    bool quitSent = false;
};

}  // namespace Services
