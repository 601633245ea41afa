#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "engine/rx/Subject.h"

namespace engine {

// A value that tells new subscribers its current value at once, then every
// change. Setting a value equal to the current one notifies nobody (unless the
// type has no ==). Main thread only.
template <typename T>
class ReactiveProperty : public ObservableSource<ReactiveProperty<T>, T> {
public:
    using ValueType = T;
    using ObservableSource<ReactiveProperty<T>, T>::Subscribe;

    ReactiveProperty() : state_(std::make_shared<State>(T{})) {}
    explicit ReactiveProperty(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return state_->Current; }
    void SetValue(const T& value) {
        if constexpr (std::equality_comparable<T>) {
            if (state_->Current == value)
                return;
        }
        SetValueAndForceNotify(value);
    }
    void SetValueAndForceNotify(const T& value) {
        auto state = state_;
        state->Current = value;
        // A copy: a subscriber may set the value again while others are told.
        T sent = state->Current;
        state->Changes.OnNext(sent);
    }

    bool HasObservers() const { return state_->Changes.HasObservers(); }
    // Completes every subscriber; later subscribers only hear the completion.
    void Dispose() { state_->Changes.OnCompleted(); }

    Observable<T> AsObservable() const {
        return Observable<T>([weak = std::weak_ptr<State>(state_)](Observer<T> observer) {
            auto state = weak.lock();
            if (!state) {
                observer.OnCompleted();
                return Subscription();
            }
            T current = state->Current;
            auto next = observer.OnNext;
            // Listen first, so a change made by the replayed callback itself still arrives.
            Subscription changes = state->Changes.AsObservable().Subscribe(std::move(observer));
            if (!changes.IsDisposed())
                next(current);
            return changes;
        });
    }

private:
    struct State {
        explicit State(T initial) : Current(std::move(initial)) {}
        T Current;
        Subject<T> Changes;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
