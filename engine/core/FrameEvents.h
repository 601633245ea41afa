#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Per-frame callbacks outside the component tree (reactive EveryUpdate, timers,
// web-request polling). The frame loop raises Update right after the components'
// Update and LateUpdate right after theirs. Removing a callback while the phase
// runs is safe; one added during a phase first runs on the next frame. A
// callback that throws is logged; the others run as usual.
enum class FramePhase { Update, LateUpdate };

class FrameEvents {
public:
    using Id = uint64_t;
    static Id Add(FramePhase phase, std::function<void()> callback);
    static void Remove(Id id);
    static void Raise(FramePhase phase);
    static void Clear();
};

}  // namespace engine
