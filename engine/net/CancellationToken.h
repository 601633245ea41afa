#pragma once

#include <atomic>

namespace engine {

// Shared between a caller and its transfers; cancelling aborts every transfer
// that holds it, within a few tens of milliseconds.
class CancellationToken {
public:
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
