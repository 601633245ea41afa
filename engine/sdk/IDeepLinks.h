#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine::sdk {

// Links that open the running game (a phone's URL scheme). Listeners are
// called on the main thread.
class IDeepLinks {
public:
    using Listener = std::function<void(const std::string& link)>;
    virtual ~IDeepLinks() = default;
    // An id for RemoveListener.
    virtual uint64_t AddListener(Listener listener) = 0;
    virtual void RemoveListener(uint64_t id) = 0;
};

// A desktop registers no URL scheme: links come only from Open (the command
// line, tests).
class LocalDeepLinks final : public IDeepLinks {
public:
    uint64_t AddListener(Listener listener) override;
    void RemoveListener(uint64_t id) override { listeners.erase(id); }
    void Open(const std::string& link);
    std::size_t ListenerCount() const { return listeners.size(); }

private:
    std::map<uint64_t, Listener> listeners;
    uint64_t lastId = 0;
};

}  // namespace engine::sdk
