#pragma once

#include <string>

namespace engine::di {
class SignalBus;
}
namespace Session {
class ISessionEvents;
}

// Requests a progress event from the dispatcher. Without an event maker
// (tests, tools) nothing is sent.
class ProgressEventSender {
public:
    ProgressEventSender() = default;
    ProgressEventSender(engine::di::SignalBus* signalBus, Session::ISessionEvents* events)
        : signalBus(signalBus), events(events) {}

    void Send(const std::string& eventName, bool immediate = false) const;

private:
    engine::di::SignalBus* signalBus = nullptr;
    Session::ISessionEvents* events = nullptr;
};
