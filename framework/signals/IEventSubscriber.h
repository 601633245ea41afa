#pragma once

#include <memory>
#include <string>

// A listener of the string event bus (EventController).
class IEventSubscriber {
public:
    virtual ~IEventSubscriber() = default;
    virtual void OnEvent(const std::string& eventName) = 0;

protected:
    IEventSubscriber() = default;
    // A copy is another subscriber: it gets its own identity.
    IEventSubscriber(const IEventSubscriber&) : IEventSubscriber() {}
    IEventSubscriber& operator=(const IEventSubscriber&) { return *this; }

private:
    friend class EventController;
    // The bus holds this weakly, so a subscriber destroyed while still
    // subscribed is skipped instead of called.
    std::shared_ptr<const char> life = std::make_shared<const char>('\0');
};
