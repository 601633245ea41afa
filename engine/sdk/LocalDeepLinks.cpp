#include <utility>
#include <vector>

#include "engine/sdk/IDeepLinks.h"

namespace engine::sdk {

uint64_t LocalDeepLinks::AddListener(Listener listener) {
    listeners.emplace(++lastId, std::move(listener));
    return lastId;
}

void LocalDeepLinks::Open(const std::string& link) {
    // A listener may remove itself while it runs.
    std::vector<Listener> snapshot;
    for (const auto& [id, listener] : listeners) snapshot.push_back(listener);
    for (const Listener& listener : snapshot)
        if (listener) listener(link);
}

}  // namespace engine::sdk
