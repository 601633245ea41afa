#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/Lifetime.h"

namespace engine::di {

namespace detail {
struct SignalBusState;
}

// A handle to one subscription. Copies name the same subscription; dropping a
// handle leaves the subscription in place (see ScopedSignalSubscription).
// Safe to use after the bus is gone: it then does nothing.
class SignalSubscription {
public:
    SignalSubscription() = default;

    void Unsubscribe() const;
    bool Active() const;
    // Ends the subscription when the lifetime ends.
    const SignalSubscription& AddTo(Lifetime& lifetime) const;
    const SignalSubscription& AddTo(ILifetimeOwner& owner) const { return AddTo(owner.GetLifetime()); }

private:
    friend class SignalBus;
    SignalSubscription(std::weak_ptr<detail::SignalBusState> bus, std::uint64_t id)
        : bus_(std::move(bus)), id_(id) {}

    std::weak_ptr<detail::SignalBusState> bus_;
    std::uint64_t id_ = 0;
};

// Unsubscribes when it goes out of scope.
class ScopedSignalSubscription {
public:
    ScopedSignalSubscription() = default;
    explicit ScopedSignalSubscription(SignalSubscription subscription) : subscription_(std::move(subscription)) {}
    ~ScopedSignalSubscription() { subscription_.Unsubscribe(); }
    ScopedSignalSubscription(ScopedSignalSubscription&& other) noexcept
        : subscription_(std::exchange(other.subscription_, {})) {}
    ScopedSignalSubscription& operator=(ScopedSignalSubscription&& other) noexcept {
        if (this != &other) {
            subscription_.Unsubscribe();
            subscription_ = std::exchange(other.subscription_, {});
        }
        return *this;
    }
    ScopedSignalSubscription(const ScopedSignalSubscription&) = delete;
    ScopedSignalSubscription& operator=(const ScopedSignalSubscription&) = delete;

    const SignalSubscription& Get() const { return subscription_; }
    // Gives up the scope: the subscription stays until unsubscribed.
    SignalSubscription Release() { return std::exchange(subscription_, {}); }

private:
    SignalSubscription subscription_;
};

// Returned by DeclareSignal.
class SignalDeclaration {
public:
    // Firing with nobody listening is normal for this signal: no warning.
    SignalDeclaration& OptionalSubscriber();

private:
    friend class SignalBus;
    SignalDeclaration(std::weak_ptr<detail::SignalBusState> bus, std::type_index type)
        : bus_(std::move(bus)), type_(type) {}

    std::weak_ptr<detail::SignalBusState> bus_;
    std::type_index type_;
};

template <typename S>
class SignalStream;

// Typed signals between subsystems. A signal is any copyable class; it reaches
// the subscribers of exactly its class, synchronously on the firing thread, in
// subscription order. Delivery runs over the subscribers present when Fire
// started: one added during a fire hears the next one; one removed during a
// fire is skipped if it has not run yet. A handler that throws is logged and
// the others still run. Main thread only.
//
// A signal must be declared before it is subscribed to or fired. Fire warns
// (once per fire, naming the signal) when the signal was never declared, or
// when nobody listens and it was not declared OptionalSubscriber; TryFire is
// silent in both cases.
//
// The game binds one bus in the project container; scene containers resolve
// that bus through their parent, so signals a scene declares go on the same bus
// and stay declared after the scene ends.
class SignalBus {
public:
    SignalBus();
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // Declaring again is harmless and keeps an earlier OptionalSubscriber.
    template <typename S>
    SignalDeclaration DeclareSignal() {
        return Declare(typeid(S));
    }
    template <typename S>
    bool IsDeclared() const {
        return IsDeclaredRaw(typeid(S));
    }

    template <typename S>
    void Fire(const S& signal) {
        FireRaw(typeid(S), &signal, true);
    }
    template <typename S>
        requires std::default_initializable<S>
    void Fire() {
        Fire(S{});
    }
    template <typename S>
    void TryFire(const S& signal) {
        FireRaw(typeid(S), &signal, false);
    }
    template <typename S>
        requires std::default_initializable<S>
    void TryFire() {
        TryFire(S{});
    }

    // The same handler subscribed twice runs twice. Subscribing to an undeclared
    // signal is refused with a warning (the returned handle is inactive).
    template <typename S>
    SignalSubscription Subscribe(std::function<void(const S&)> handler) {
        return SubscribeTo(state_, typeid(S), Erase<S>(std::move(handler)));
    }
    template <typename S>
    SignalSubscription Subscribe(std::function<void()> handler) {
        if (!handler) return SubscribeTo(state_, typeid(S), {});
        return SubscribeTo(state_, typeid(S), [handler = std::move(handler)](const void*) { handler(); });
    }
    void Unsubscribe(const SignalSubscription& subscription) { subscription.Unsubscribe(); }

    template <typename S>
    std::size_t SubscriberCount() const {
        return SubscriberCountRaw(typeid(S));
    }

    // The signals of one class as a subscribable stream.
    template <typename S>
    SignalStream<S> GetStream();

private:
    template <typename S>
    friend class SignalStream;
    using ErasedHandler = std::function<void(const void*)>;

    template <typename S>
    static ErasedHandler Erase(std::function<void(const S&)> handler) {
        if (!handler) return {};
        return [handler = std::move(handler)](const void* signal) { handler(*static_cast<const S*>(signal)); };
    }

    SignalDeclaration Declare(const std::type_info& type);
    bool IsDeclaredRaw(const std::type_info& type) const;
    void FireRaw(const std::type_info& type, const void* signal, bool warn);
    std::size_t SubscriberCountRaw(const std::type_info& type) const;
    static SignalSubscription SubscribeTo(const std::shared_ptr<detail::SignalBusState>& state,
                                          const std::type_info& type, ErasedHandler handler);

    std::shared_ptr<detail::SignalBusState> state_;
};

// A view of one signal class on a bus. It does not keep the bus alive: once the
// bus is gone, Subscribe warns and returns an inactive handle.
template <typename S>
class SignalStream {
public:
    SignalSubscription Subscribe(std::function<void(const S&)> onNext) const {
        auto state = bus_.lock();
        if (!state) return SignalBus::SubscribeTo(nullptr, typeid(S), {});
        return SignalBus::SubscribeTo(state, typeid(S), SignalBus::Erase<S>(std::move(onNext)));
    }

private:
    friend class SignalBus;
    explicit SignalStream(std::weak_ptr<detail::SignalBusState> bus) : bus_(std::move(bus)) {}

    std::weak_ptr<detail::SignalBusState> bus_;
};

template <typename S>
SignalStream<S> SignalBus::GetStream() {
    return SignalStream<S>(state_);
}

}  // namespace engine::di
