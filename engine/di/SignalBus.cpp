/*
 * Keeps the subscriber lists behind the typed SignalBus interface and delivers signals to them as
 * untyped pointers. Everything lives in one shared SignalBusState: the bus owns it, while
 * subscriptions, declarations and streams hold weak references, so they find nothing once the bus
 * is gone. Declare creates a signal's entry, SubscribeTo adds a handler under a new id, and
 * FireRaw calls a copy of the handler list. Unsubscribing goes back through the id to the entry,
 * and marks the handler so that a running fire skips it.
 */
#include "engine/di/SignalBus.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Threads.h"

#include "engine/core/Debug.h"
#include "engine/di/TypeName.h"

namespace engine::di {

namespace detail {

struct SignalHandler {
    std::uint64_t Id = 0;
    std::function<void(const void*)> Call;
    // Cleared on removal, because a fire in progress still holds this handler in its copy of the
    // list.
    bool Active = true;
};

struct SignalEntry {
    std::string Name;
    bool Optional = false;
    // Shared so that a fire in progress keeps a handler alive even if it is removed.
    std::vector<std::shared_ptr<SignalHandler>> Handlers;
};

struct SignalBusState {
    std::unordered_map<std::type_index, SignalEntry> Signals;  // declared ones only
    // Leads from a bare id to the signal's entry. An id is present only while its handler is
    // subscribed, which is what SignalSubscription::Active reports.
    std::unordered_map<std::uint64_t, std::type_index> SignalOf;
    // Starts at 1, so the 0 in a default handle never names a subscription. Ids are not reused.
    std::uint64_t NextId = 1;

    void Remove(std::uint64_t id) {
        auto owner = SignalOf.find(id);
        if (owner == SignalOf.end()) return;
        // Look up the entry before erasing owner, since the erase invalidates the iterator that
        // holds the type.
        auto entry = Signals.find(owner->second);
        SignalOf.erase(owner);
        if (entry == Signals.end()) return;
        auto& handlers = entry->second.Handlers;
        auto found = std::find_if(handlers.begin(), handlers.end(), [id](const auto& h) { return h->Id == id; });
        if (found == handlers.end()) return;
        (*found)->Active = false;
        handlers.erase(found);
    }
};

}  // namespace detail

void SignalSubscription::Unsubscribe() const {
    if (auto state = bus_.lock()) state->Remove(id_);
}

bool SignalSubscription::Active() const {
    auto state = bus_.lock();
    return state && state->SignalOf.count(id_) != 0;
}

const SignalSubscription& SignalSubscription::AddTo(Lifetime& lifetime) const {
    // The lifetime keeps a copy of the handle, which refers to the bus weakly and so does not keep
    // it alive.
    lifetime.Add([handle = *this] { handle.Unsubscribe(); });
    return *this;
}

SignalDeclaration& SignalDeclaration::OptionalSubscriber() {
    if (auto state = bus_.lock()) {
        auto entry = state->Signals.find(type_);
        if (entry != state->Signals.end()) entry->second.Optional = true;
    }
    return *this;
}

SignalBus::SignalBus() : state_(std::make_shared<detail::SignalBusState>()) {}

// Drops the bus's own reference. A fire still running holds another, so the state goes when that
// fire returns.
SignalBus::~SignalBus() = default;

SignalDeclaration SignalBus::Declare(const std::type_info& type) {
    auto [entry, added] = state_->Signals.try_emplace(std::type_index(type));
    if (added) entry->second.Name = TypeName(type);
    return SignalDeclaration(state_, std::type_index(type));
}

bool SignalBus::IsDeclaredRaw(const std::type_info& type) const {
    return state_->Signals.count(std::type_index(type)) != 0;
}

std::size_t SignalBus::SubscriberCountRaw(const std::type_info& type) const {
    auto entry = state_->Signals.find(std::type_index(type));
    return entry == state_->Signals.end() ? 0 : entry->second.Handlers.size();
}

SignalSubscription SignalBus::SubscribeTo(const std::shared_ptr<detail::SignalBusState>& state,
                                          const std::type_info& type, ErasedHandler handler) {
    // Static and given the state, so that a stream can subscribe without a bus object; a stream
    // whose bus is gone passes null.
    if (!state) {
        Debug::LogWarning(fmt::format("SignalBus: subscribe to {} after the bus was destroyed; ignored", TypeName(type)));
        return {};
    }
    auto entry = state->Signals.find(std::type_index(type));
    if (entry == state->Signals.end()) {
        Debug::LogWarning(fmt::format("SignalBus: subscribe to undeclared signal {}; ignored", TypeName(type)));
        return {};
    }
    if (!handler) {
        Debug::LogWarning(fmt::format("SignalBus: empty handler for signal {}; ignored", entry->second.Name));
        return {};
    }
    std::uint64_t id = state->NextId++;
    auto subscriber = std::make_shared<detail::SignalHandler>();
    subscriber->Id = id;
    subscriber->Call = std::move(handler);
    entry->second.Handlers.push_back(std::move(subscriber));
    state->SignalOf.emplace(id, std::type_index(type));
    return SignalSubscription(state, id);
}

void SignalBus::FireRaw(const std::type_info& type, const void* signal, bool warn) {
    AssertMainThread("SignalBus::Fire");
    // A handler may destroy the bus (a scene ending); keep the state until we are done.
    std::shared_ptr<detail::SignalBusState> state = state_;
    auto entry = state->Signals.find(std::type_index(type));
    if (entry == state->Signals.end()) {
        if (warn) {
            Debug::LogWarning(
                fmt::format("SignalBus: fired signal {} was never declared; nothing delivered", TypeName(type)));
        }
        return;
    }
    if (entry->second.Handlers.empty()) {
        if (warn && !entry->second.Optional) {
            Debug::LogWarning(fmt::format("SignalBus: fired signal {} has no subscriber", entry->second.Name));
        }
        return;
    }
    // Handlers may subscribe, unsubscribe, declare or fire again: iterate a copy.
    std::vector<std::shared_ptr<detail::SignalHandler>> snapshot = entry->second.Handlers;
    for (const auto& handler : snapshot) {
        // Checked just before each call: if the first handler unsubscribes the second, the second
        // is still in the copy but no longer active.
        if (!handler->Active) continue;
        try {
            handler->Call(signal);
        } catch (const std::exception& error) {
            Debug::LogError(fmt::format("SignalBus: a handler of {} failed: {}", TypeName(type), error.what()));
        } catch (...) {
            Debug::LogError(fmt::format("SignalBus: a handler of {} failed", TypeName(type)));
        }
    }
}

}  // namespace engine::di
