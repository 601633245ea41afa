/*
 * Implements two synchronous event buses, one keyed by name and one by C++ type. Named
 * subscriptions live in immutable chains: subscribing or unsubscribing builds a new vector and
 * swaps the pointer, while a running post keeps the old one alive. Typed subscriptions live in
 * plain vectors of shared entries, which a post copies before it calls anything. Both designs let
 * a handler change subscriptions without invalidating the loop that called it.
 */
#include "framework/signals/EventController.h"

#include <algorithm>

namespace {

// One shared empty chain stands in for null, so Append, RemoveLast and Invoke can dereference a
// chain without a check.
const EventController::Chain& EmptyChain() {
    static const EventController::Chain empty = std::make_shared<const std::vector<EventController::ChainEntry>>();
    return empty;
}

// Compares the ownership of the life tokens, not addresses. This still works once a token has
// expired, and a new subscriber built at a dead one's address is not taken for it.
bool SameSubscriber(const EventController::ChainEntry& entry, const std::shared_ptr<const char>& life) {
    return !entry.Life.owner_before(life) && !life.owner_before(entry.Life);
}

}  // namespace

EventController::EventController() : _onAll(EmptyChain()) {}

EventController::Chain EventController::Append(const Chain& chain, IEventSubscriber& subscriber) {
    auto next = std::make_shared<std::vector<ChainEntry>>();
    for (const ChainEntry& entry : *chain) {
        // Dead subscribers are dropped only when a chain is rebuilt; until then Invoke steps over
        // them.
        if (!entry.Life.expired()) next->push_back(entry);
    }
    next->push_back({&subscriber, subscriber.life});
    return next;
}

EventController::Chain EventController::RemoveLast(const Chain& chain, const IEventSubscriber& subscriber) {
    auto found = std::find_if(chain->rbegin(), chain->rend(),
                              [&](const ChainEntry& entry) { return SameSubscriber(entry, subscriber.life); });
    // Handing back the same chain makes removing an unknown subscriber a no-op.
    if (found == chain->rend()) return chain;
    auto next = std::make_shared<std::vector<ChainEntry>>();
    // A reverse iterator's base() points one past its element, hence the step back. For the chain
    // A, B, A and subscriber A, found is the last A, base() is end(), and skip is index 2, which
    // leaves A, B.
    const auto skip = std::prev(found.base());
    for (auto it = chain->begin(); it != chain->end(); ++it) {
        if (it != skip && !it->Life.expired()) next->push_back(*it);
    }
    return next;
}

void EventController::Invoke(const Chain& chain, const std::string& eventName) {
    // Hold the chain: a handler may replace it while it runs.
    Chain running = chain;
    for (const ChainEntry& entry : *running) {
        // Checked just before each call, because an earlier handler in this chain may have
        // destroyed this subscriber.
        if (entry.Life.expired()) continue;
        entry.Subscriber->OnEvent(eventName);
    }
}

void EventController::Subscribe(const std::string& eventName, IEventSubscriber& subscriber) {
    for (EventPair& pair : _pairs) {
        if (pair.Name == eventName) {
            pair.Events = Append(pair.Events, subscriber);
            return;
        }
    }
    // A pair stays in the list even after its chain empties, so a name keeps its place in Pairs().
    _pairs.push_back({eventName, Append(EmptyChain(), subscriber)});
}

void EventController::Unsubscribe(const std::string& eventName, IEventSubscriber& subscriber) {
    for (EventPair& pair : _pairs) {
        if (pair.Name == eventName) {
            pair.Events = RemoveLast(pair.Events, subscriber);
            return;
        }
    }
}

void EventController::Unsubscribe(IEventSubscriber& subscriber) {
    // Takes one subscription from each name: a subscriber added twice to a name still hears it
    // once.
    for (EventPair& pair : _pairs) pair.Events = RemoveLast(pair.Events, subscriber);
}

void EventController::SubscribeToAllEvents(IEventSubscriber& subscriber) { _onAll = Append(_onAll, subscriber); }

void EventController::UnsubscribeToAllEvents(IEventSubscriber& subscriber) {
    _onAll = RemoveLast(_onAll, subscriber);
}

void EventController::PostEvent(const std::string& eventName) {
    // Copies the chain pointer rather than keeping a reference to the pair, since a handler that
    // subscribes to a new name can make _pairs reallocate.
    Chain named;
    for (const EventPair& pair : _pairs) {
        if (pair.Name == eventName) {
            named = pair.Events;
            break;
        }
    }
    if (named) Invoke(named, eventName);
    // Read after the named chain ran: a catch-all added by one of its handlers hears this post.
    Invoke(_onAll, eventName);
}

// Does nothing for a default-constructed handler, whose id 0 is never issued because ids start at
// 1, or for one already removed.
void EventController::UnsubscribeFromDataEvent(const EventHandler& handler) {
    auto found = _dataEvents.find(handler.Type);
    if (found == _dataEvents.end()) return;
    auto& entries = found->second;
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->Id == handler.id; });
    if (entry == entries.end()) return;
    (*entry)->Active = false;
    // A post in progress still shares the entry through its snapshot, so erasing it here does not
    // free it under that loop.
    entries.erase(entry);
}

void EventController::PostDataRaw(std::type_index type, const void* data) {
    auto found = _dataEvents.find(type);
    if (found == _dataEvents.end()) return;
    // Callbacks may subscribe or unsubscribe: run over a copy.
    const auto snapshot = found->second;
    for (const auto& entry : snapshot) {
        // The snapshot copies pointers, not entries, so Active shows an unsubscribe made earlier
        // in this same post. Callback is empty when the subscriber passed an empty function.
        if (entry->Active && entry->Callback) entry->Callback(data);
    }
}
