#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "framework/time/TimerEventArgs.h"

// An ordered multicast event of Timer. Listeners run in the order they were
// added; the same function added twice runs twice. Listeners are named by the
// handle Add returns, never by comparing functions.
//
// A listener added while the event runs is heard from the next Invoke on; one
// removed while it runs is skipped if its turn has not come yet. Exceptions
// from listeners are not caught here.
class TimerEvent {
public:
    using Callback = std::function<void(const TimerEventArgs&)>;
    using Handle = uint64_t;
    static constexpr Handle NoHandle = 0;

    // NoHandle for an empty function, which is not added.
    Handle Add(Callback callback);
    // False when the handle is not (or no longer) in this event.
    bool Remove(Handle handle);
    void Invoke(const TimerEventArgs& args);

    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Handle Id;
        Callback Call;
        bool Removed;
    };
    void Compact();

    // A deque keeps entries in place while a listener adds more during Invoke.
    std::deque<Entry> entries;
    Handle lastHandle = NoHandle;
    int invoking = 0;
    bool needsCompact = false;
};
