/*
 * Routes the static preference calls to an injected store when one is set, otherwise to one
 * process-wide store. Open and Close act on the process-wide store even while another is injected.
 * The atomics guard the choice and the flags, not the lifetime of an injected store.
 */
#include "engine/storage/PlayerPrefs.h"

#include <atomic>

#include "engine/core/Debug.h"

namespace engine {
namespace {

PlayerPrefsStore& processStore() {
    static PlayerPrefsStore store;
    return store;
}

std::atomic<PlayerPrefsStore*> injected{nullptr};
std::atomic<bool> openCalled{false};
std::atomic<bool> memoryWarned{false};

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& folder) {
    // Set before the result is known, so a failed open also silences the warning in Used.
    openCalled = true;
    return processStore().Open(folder);
}

void PlayerPrefs::Close() {
    processStore().Close();
}

PlayerPrefsStore& PlayerPrefs::Store() {
    PlayerPrefsStore* store = injected.load();
    return store ? *store : processStore();
}

void PlayerPrefs::SetStore(PlayerPrefsStore* store) {
    injected = store;
}

// exchange returns the old flag, so of several threads arriving together one logs.
PlayerPrefsStore& PlayerPrefs::Used() {
    PlayerPrefsStore& store = Store();
    // A failed Open has reported itself already.
    if (&store == &processStore() && !openCalled && !memoryWarned.exchange(true)) {
        Debug::LogWarning(
            "PlayerPrefs used before Open: preferences are kept in memory only and lost on exit");
    }
    return store;
}

}  // namespace engine
