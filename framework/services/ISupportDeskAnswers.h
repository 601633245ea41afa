#pragma once

#include <cstdint>
#include <functional>

namespace Settings {

// Whether the support desk holds an answer the player has not read.
class ISupportDeskAnswers {
public:
    using Listener = std::function<void(bool unread)>;
    virtual ~ISupportDeskAnswers() = default;
    // The listener hears the current state at once, then every change.
    virtual uint64_t AddUnreadListener(Listener listener) = 0;
    virtual void RemoveUnreadListener(uint64_t id) = 0;
};

}  // namespace Settings
