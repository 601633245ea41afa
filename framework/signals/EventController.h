#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/signals/EventHandler.h"
#include "framework/signals/IEventSubscriber.h"
#include "framework/singletons/PlainSingleton.h"

// The string-keyed event bus ("TabsUpdated", "GameReset", the target events of
// effects) and a small bus of typed data events. Main thread only.
//
// Handlers run synchronously inside PostEvent, in subscription order; a
// subscriber added twice runs twice. A post runs the chain as it was when the
// post began: subscribing or unsubscribing inside a handler takes effect from
// the next post. Nothing is caught: a handler's exception stops the rest of the
// post, the catch-all included, and reaches the poster.
class EventController : public PlainSingleton<EventController> {
public:
    // One subscriber's OnEvent in a chain.
    struct ChainEntry {
        IEventSubscriber* Subscriber = nullptr;
        std::weak_ptr<const char> Life;
    };
    // Chains are never changed in place, only replaced, so a post can keep
    // running the one it took.
    using Chain = std::shared_ptr<const std::vector<ChainEntry>>;

    struct EventPair {
        std::string Name;
        Chain Events;
    };

    struct EventDataPair {
        EventHandler Handler;
    };

    EventController();

    void Subscribe(const std::string& eventName, IEventSubscriber& subscriber);
    // Removes the last subscription of the subscriber to the first pair of that name.
    void Unsubscribe(const std::string& eventName, IEventSubscriber& subscriber);
    // The same for every name; the catch-all is left alone.
    void Unsubscribe(IEventSubscriber& subscriber);
    void SubscribeToAllEvents(IEventSubscriber& subscriber);
    void UnsubscribeToAllEvents(IEventSubscriber& subscriber);

    // The subscribers of the name, then the catch-all. An unknown name reaches the catch-all only.
    void PostEvent(const std::string& eventName);

    template <typename T>
    EventHandler SubscribeDataEvent(std::function<void(const T&)> callback) {
        EventHandler handler(std::type_index(typeid(T)), nextHandlerId++);
        auto entry = std::make_shared<DataEntry>();
        entry->Id = handler.id;
        if (callback) {
            entry->Callback = [callback = std::move(callback)](const void* data) {
                callback(*static_cast<const T*>(data));
            };
        }
        _dataEvents[handler.Type].push_back(std::move(entry));
        return handler;
    }

    // Every callback subscribed to exactly T, in subscription order. One
    // unsubscribed during the post is not called after that.
    template <typename T>
    void PostDataEvent(const T& data) {
        PostDataRaw(std::type_index(typeid(T)), &data);
    }

    void UnsubscribeFromDataEvent(const EventHandler& handler);

    // Names in the order they were first subscribed (for inspection).
    const std::vector<EventPair>& Pairs() const { return _pairs; }

private:
    struct DataEntry {
        std::uint64_t Id = 0;
        std::function<void(const void*)> Callback;
        bool Active = true;
    };

    static Chain Append(const Chain& chain, IEventSubscriber& subscriber);
    static Chain RemoveLast(const Chain& chain, const IEventSubscriber& subscriber);
    static void Invoke(const Chain& chain, const std::string& eventName);
    void PostDataRaw(std::type_index type, const void* data);

    std::vector<EventPair> _pairs;
    Chain _onAll;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<DataEntry>>> _dataEvents;
    std::uint64_t nextHandlerId = 1;
};
