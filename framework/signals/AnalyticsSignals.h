/*
 * Defines the messages that analytics code passes over the signal bus. The structs hold data only:
 * a sender fills one through its constructor, and a handler reads the public fields.
 */
#pragma once

#include <memory>
#include <utility>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Signals {

struct AnalyticsSignals {
    struct ConnectRequest : Signal {};

    struct IapPurchaseEvent : Signal {
        // Not owned by the signal, and null when the signal is default-constructed.
        StoreProduct* Product = nullptr;
        IapPurchaseEvent() = default;
        explicit IapPurchaseEvent(StoreProduct* product) : Product(product) {}
    };

    // Shared: the dispatcher queues the event and hands it to every sink later.
    struct SendEventRequest : Signal {
        std::shared_ptr<Network::Events::GameEvent> Event;
        bool ImmediateSending = false;
        // Leaves Event null, so a sender has to assign it before a handler can dereference it.
        SendEventRequest() = default;
        SendEventRequest(std::shared_ptr<Network::Events::GameEvent> event, bool immediateSending)
            : Event(std::move(event)), ImmediateSending(immediateSending) {}
    };

    struct ActivateApp : Signal {};
};

}  // namespace Signals
