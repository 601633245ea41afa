/*
 * Holds one process-wide list of per-frame callbacks and runs those of a phase in the order they
 * were added. Raise walks a copy of the list while Add, Remove and Clear change the original, so
 * the removed flag on the shared entries is what tells a running Raise to skip one. The list has
 * no lock of its own.
 */
#include "engine/core/FrameEvents.h"

#include <algorithm>
#include <exception>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Entry {
    FrameEvents::Id id;
    FramePhase phase;
    std::shared_ptr<std::function<void()>> callback;
    bool removed = false;
};

struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    // Counts up and is not reset by Clear, so an old id cannot remove a newer callback.
    FrameEvents::Id nextId = 1;
};

State& state() {
    // Never destroyed, for subscriptions disposed by destructors at exit.
    static State* s = new State();
    return *s;
}

}  // namespace

FrameEvents::Id FrameEvents::Add(FramePhase phase, std::function<void()> callback) {
    auto& s = state();
    auto entry = std::make_shared<Entry>(Entry{s.nextId++, phase, std::make_shared<std::function<void()>>(std::move(callback))});
    s.entries.push_back(entry);
    return entry->id;
}

void FrameEvents::Remove(Id id) {
    auto& s = state();
    for (auto& e : s.entries) {
        if (e->id == id) e->removed = true;
    }
    std::erase_if(s.entries, [id](const auto& e) { return e->id == id; });
}

void FrameEvents::Raise(FramePhase phase) {
    // The copy shares ownership, so a callback that removes itself stays alive until its call
    // returns.
    auto snapshot = state().entries;
    for (auto& e : snapshot) {
        if (e->phase != phase || e->removed) continue;
        // Each callback on its own: one that throws must not silence the rest.
        try {
            (*e->callback)();
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Frame callback threw: ") + ex.what());
        } catch (...) {
            Debug::LogError("Frame callback threw an unknown exception");
        }
    }
}

void FrameEvents::Clear() {
    for (auto& e : state().entries) e->removed = true;
    state().entries.clear();
}

}  // namespace engine
