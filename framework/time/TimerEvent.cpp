/*
 * Keeps listeners in a list and calls them in order, while letting a listener add or remove
 * others, or raise the event again, in the middle of a run. A removal during a run only marks its
 * entry, and Invoke and Count pass over marked entries. They are erased when the outermost Invoke
 * ends.
 */
#include "framework/time/TimerEvent.h"

#include <algorithm>
#include <utility>

TimerEvent::Handle TimerEvent::Add(Callback callback) {
    if (!callback) return NoHandle;
    Handle id = ++lastHandle;
    entries.push_back(Entry{id, std::move(callback), false});
    return id;
}

bool TimerEvent::Remove(Handle handle) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->Id != handle || it->Removed) continue;
        if (invoking > 0) {
            // Erasing now would move entries under the running loop.
            it->Removed = true;
            needsCompact = true;
        } else {
            entries.erase(it);
        }
        return true;
    }
    return false;
}

void TimerEvent::Invoke(const TimerEventArgs& args) {
    struct Depth {
        TimerEvent& Owner;
        explicit Depth(TimerEvent& owner) : Owner(owner) { ++Owner.invoking; }
        ~Depth() {
            // Being a destructor, this also runs when a listener throws, so the depth still
            // returns to zero. A nested Invoke ends at depth 1 and leaves the erasing to the outer
            // one.
            if (--Owner.invoking == 0 && Owner.needsCompact) Owner.Compact();
        }
    } depth(*this);
    // Only the listeners present at the start run.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        if (!entry.Removed) entry.Call(args);
    }
}

std::size_t TimerEvent::Count() const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.Removed; }));
}

void TimerEvent::Compact() {
    needsCompact = false;
    std::erase_if(entries, [](const Entry& e) { return e.Removed; });
}
