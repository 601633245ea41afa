/*
 * Defines the messages around preloading, level loading and the intro. A load is framed by two
 * signals: the first brings a progress stream, the second a name.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/rx/Observable.h"
#include "framework/signals/Signal.h"

namespace Signals {

struct LevelSignals {
    struct PreloadingRequestSignal : Signal {};
    struct PreloadingSignal : Signal {};

    // The load's progress, 0 to 1.
    struct LoadingStarted : Signal {
        // Later progress comes through this stream, so a handler subscribes to it and does not
        // wait for more signals.
        engine::Observable<float> Data;
        LoadingStarted() = default;
        explicit LoadingStarted(engine::Observable<float> data) : Data(std::move(data)) {}
    };

    // Data is the level's name.
    struct LoadingCompleted : Signal {
        std::string Data;
        LoadingCompleted() = default;
        explicit LoadingCompleted(std::string data) : Data(std::move(data)) {}
    };

    struct LoadIntroRequestSignal : Signal {};
};

}  // namespace Signals
