#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Lifetime;
class ILifetimeOwner;
class CompositeDisposable;

class IDisposable {
public:
    virtual ~IDisposable() = default;
    // Idempotent: a second call does nothing.
    virtual void Dispose() = 0;
    virtual bool IsDisposed() const = 0;
};

namespace detail {
struct SubscriptionCore {
    std::mutex Mutex;
    std::function<void()> OnDispose;
    std::atomic<bool> Disposed{false};
};
}  // namespace detail

// A handle to a running subscription. Copies share the same subscription.
// Dropping the handle leaves the subscription running (as with a stream you
// never mean to stop); Dispose it, or tie it to an owner with AddTo.
// Safe to dispose from inside the subscription's own callback and from any thread.
class Subscription final : public IDisposable {
public:
    // An empty handle, already disposed.
    Subscription();
    explicit Subscription(std::function<void()> onDispose);
    // Copies (and moves, which copy) share one subscription.
    Subscription(const Subscription&) = default;
    Subscription& operator=(const Subscription&) = default;

    void Dispose() override;
    bool IsDisposed() const override;

    // Each returns this handle so it can still be kept.
    Subscription AddTo(CompositeDisposable& composite) const;
    Subscription AddTo(Lifetime& lifetime) const;
    Subscription AddTo(ILifetimeOwner& owner) const;
    Subscription AddTo(ILifetimeOwner* owner) const;

private:
    std::shared_ptr<detail::SubscriptionCore> core_;
};

// Subscriptions ended together; its destructor disposes them. Anything added
// after Dispose is disposed at once.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Subscription subscription);
    // Disposes what it holds but stays usable.
    void Clear();
    void Dispose() override;
    bool IsDisposed() const override { return disposed_; }
    // Subscriptions held that are still running.
    std::size_t Count() const;

private:
    std::vector<Subscription> items_;
    std::size_t pruneAt_ = 16;
    bool disposed_ = false;
};

namespace detail {

// Holds an upstream subscription that may arrive after it was asked to stop
// (a source can complete inside its own Subscribe call).
class DisposeSlot {
public:
    void Set(Subscription subscription);
    void Dispose();
    bool IsDisposed() const { return disposed_; }

private:
    std::mutex mutex_;
    Subscription held_;
    std::atomic<bool> disposed_{false};
};

}  // namespace detail
}  // namespace engine
