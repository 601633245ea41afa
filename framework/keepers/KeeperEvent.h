#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A multicast event: listeners run in subscription order and are removed by
// the id AddListener returned. A raise works on a snapshot, so a listener may
// add or remove listeners (a removed one still runs in that raise).
template <typename... Args>
class KeeperEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;
    // Told what a throwing listener threw; the remaining listeners still run.
    using ErrorSink = std::function<void(const std::string& what)>;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++lastId;
        listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->Id == id) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    // Each listener is guarded on its own: one that throws must not keep the
    // others from hearing about the change.
    void Invoke(const ErrorSink& onError, Args... args) const {
        if (listeners.empty()) return;
        std::vector<std::shared_ptr<Listener>> snapshot;
        snapshot.reserve(listeners.size());
        for (const Entry& e : listeners) snapshot.push_back(e.Call);
        for (const auto& call : snapshot) {
            if (!*call) continue;
            try {
                (*call)(args...);
            } catch (const std::exception& e) {
                if (onError) onError(e.what());
            } catch (...) {
                if (onError) onError("unknown exception");
            }
        }
    }

private:
    struct Entry {
        ListenerId Id;
        std::shared_ptr<Listener> Call;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};
