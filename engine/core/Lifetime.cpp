#include "engine/core/Lifetime.h"

namespace engine {

void Lifetime::Add(std::function<void()> onEnd) {
    if (!onEnd) return;
    if (ended_) {
        onEnd();
        return;
    }
    actions_.push_back(std::move(onEnd));
}

void Lifetime::End() {
    if (ended_) return;
    ended_ = true;
    // An action may add more; keep going until none are left.
    while (!actions_.empty()) {
        auto action = std::move(actions_.back());
        actions_.pop_back();
        action();
    }
}

}  // namespace engine
