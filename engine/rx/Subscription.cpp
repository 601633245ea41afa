/*
 * Runs each dispose action at most once, however many handles share it and whichever thread gets
 * there first. Handles point to one shared core; the first Dispose takes the action out under the
 * lock and runs it after unlocking. CompositeDisposable and DisposeSlot build on this: both
 * dispose late arrivals at once, and both detach what they hold before disposing it, so an action
 * can call back into them.
 */
#include "engine/rx/Subscription.h"

#include <algorithm>

#include "engine/core/Lifetime.h"

namespace engine {

Subscription::Subscription() : core_(std::make_shared<detail::SubscriptionCore>()) {
    core_->Disposed = true;
}

Subscription::Subscription(std::function<void()> onDispose)
    : core_(std::make_shared<detail::SubscriptionCore>()) {
    core_->OnDispose = std::move(onDispose);
}

void Subscription::Dispose() {
    std::function<void()> action;
    {
        std::lock_guard lock(core_->Mutex);
        if (core_->Disposed.exchange(true))
            return;
        // Emptying the core also frees whatever the action captured once it has run, even if
        // copies of the handle live on.
        action.swap(core_->OnDispose);
    }
    // Outside the lock: the action may dispose other handles, even this one again.
    if (action)
        action();
}

bool Subscription::IsDisposed() const {
    return core_->Disposed.load();
}

Subscription Subscription::AddTo(CompositeDisposable& composite) const {
    composite.Add(*this);
    return *this;
}

Subscription Subscription::AddTo(Lifetime& lifetime) const {
    // The captured copy shares the core, so the caller may drop the returned handle.
    lifetime.Add([self = *this]() mutable { self.Dispose(); });
    return *this;
}

Subscription Subscription::AddTo(ILifetimeOwner& owner) const {
    return AddTo(owner.GetLifetime());
}

Subscription Subscription::AddTo(ILifetimeOwner* owner) const {
    if (owner)
        return AddTo(owner->GetLifetime());
    return *this;
}

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Subscription subscription) {
    if (disposed_) {
        subscription.Dispose();
        return;
    }
    // Long-lived owners add many short subscriptions; drop finished ones now and then.
    if (items_.size() >= pruneAt_) {
        std::erase_if(items_, [](const Subscription& s) { return s.IsDisposed(); });
        // Doubling keeps pruning rare: 5 survivors keep the limit at 16, while 12 raise it to 24.
        pruneAt_ = std::max<std::size_t>(16, items_.size() * 2);
    }
    items_.push_back(std::move(subscription));
}

void CompositeDisposable::Clear() {
    // An action may call Add or Clear on this composite; looping over a local vector keeps the
    // iterators valid when it does.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items)
        item.Dispose();
}

void CompositeDisposable::Dispose() {
    if (disposed_)
        return;
    // Set before Clear, so that anything an action adds meanwhile is disposed instead of kept.
    disposed_ = true;
    Clear();
}

std::size_t CompositeDisposable::Count() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Subscription& s) { return !s.IsDisposed(); }));
}

namespace detail {

void DisposeSlot::Set(Subscription subscription) {
    {
        std::lock_guard lock(mutex_);
        if (!disposed_) {
            held_ = std::move(subscription);
            return;
        }
    }
    subscription.Dispose();
}

void DisposeSlot::Dispose() {
    Subscription held;
    {
        std::lock_guard lock(mutex_);
        if (disposed_.exchange(true))
            return;
        held = std::move(held_);
        // Moving a Subscription only copies it, so the slot must be overwritten to let go of the
        // core.
        held_ = Subscription();
    }
    held.Dispose();
}

}  // namespace detail
}  // namespace engine
