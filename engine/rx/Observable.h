/*
 * Builds push streams around a stored subscribe function, which runs afresh for each subscription.
 * An operator returns a new Observable that captures its source and, once subscribed to, wraps the
 * observer's callbacks and subscribes upstream; subscribing therefore travels up the chain, while
 * values, errors and completion travel down. Each link goes through Observable::Subscribe, whose
 * gate stops delivery after disposal or an ending. Counters and last values sit behind shared
 * pointers made per subscription, because std::function may copy the callbacks that use them.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace engine {

// What a failing stream reports. Streams carry errors as values: nothing is thrown.
struct StreamError {
    std::string Message;
};

// OnError and OnCompleted may be left empty, since Subscribe fills them in. OnNext is called
// without a check, and an empty one throws std::bad_function_call at the first value.
template <typename T>
struct Observer {
    std::function<void(const T&)> OnNext;
    std::function<void(const StreamError&)> OnError;
    std::function<void()> OnCompleted;
};

template <typename T>
class Observable;

namespace detail {

// Kept out of line so this header stays light.
void PostToMainThread(std::function<void()> action);

// An error nobody listens for still shows in the log.
void LogUnhandledError(const StreamError& error);

// Lets a Unit stream take a callback without a parameter.
template <typename T, typename F>
std::function<void(const T&)> WrapOnNext(F&& onNext) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(onNext));
    } else {
        static_assert(std::is_same_v<T, Unit> && std::is_invocable_v<F&>,
                      "onNext must take the stream's value (or nothing, on a Unit stream)");
        // mutable lets f be a callable that changes its own captures.
        return [f = std::forward<F>(onNext)](const Unit&) mutable { f(); };
    }
}

}  // namespace detail

// Subscribe and the operators, for anything that can give an Observable<T>
// (the observable itself, subjects, properties, commands).
template <typename Derived, typename T>
class ObservableSource {
public:
    template <typename F>
    Subscription Subscribe(F&& onNext) const {
        return Source().Subscribe(
            Observer<T>{detail::WrapOnNext<T>(std::forward<F>(onNext)), nullptr, nullptr});
    }
    // The second argument chooses between this overload and the next: std::function takes only a
    // callable that fits its signature, so a lambda taking a StreamError lands here and one taking
    // nothing is the completion handler. A bare nullptr fits both and does not compile.
    template <typename F>
    Subscription Subscribe(F&& onNext, std::function<void(const StreamError&)> onError) const {
        return Source().Subscribe(
            Observer<T>{detail::WrapOnNext<T>(std::forward<F>(onNext)), std::move(onError), nullptr});
    }
    template <typename F>
    Subscription Subscribe(F&& onNext, std::function<void()> onCompleted) const {
        return Source().Subscribe(
            Observer<T>{detail::WrapOnNext<T>(std::forward<F>(onNext)), nullptr, std::move(onCompleted)});
    }
    template <typename F>
    Subscription Subscribe(F&& onNext, std::function<void(const StreamError&)> onError,
                           std::function<void()> onCompleted) const {
        return Source().Subscribe(Observer<T>{detail::WrapOnNext<T>(std::forward<F>(onNext)),
                                              std::move(onError), std::move(onCompleted)});
    }

    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const;
    template <typename F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    // The first count values, then completes.
    Observable<T> Take(int count) const;
    // A source that completes without a value makes this complete without one too.
    Observable<T> First() const { return Take(1); }
    Observable<T> Skip(int count) const;
    // Drops a value equal to the one before it.
    Observable<T> DistinctUntilChanged() const;
    Observable<Unit> AsUnitObservable() const;
    // Delivers on the main thread at its next drain, whatever thread produced
    // the value. Nothing arrives after the subscription is disposed.
    Observable<T> ObserveOnMainThread() const;

private:
    // The cast is unchecked, so Derived must be the class that inherits this base. Its
    // AsObservable is all the operators need from it.
    Observable<T> Source() const { return static_cast<const Derived&>(*this).AsObservable(); }
};

// A stream of values. A cheap handle: copies share the same source.
// Subscribing on one thread and disposing on another is fine; each operator's
// state is meant for one producing thread at a time.
template <typename T>
class Observable : public ObservableSource<Observable<T>, T> {
public:
    using ValueType = T;
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;
    using ObservableSource<Observable<T>, T>::Subscribe;

    // A stream that never sends anything.
    Observable() : subscribe_([](Observer<T>) { return Subscription(); }) {}
    explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    const Observable& AsObservable() const { return *this; }

    // Every subscription passes through here: once disposed, or once the
    // stream has ended, the observer hears nothing more.
    Subscription Subscribe(Observer<T> observer) const {
        // Operators pass the filled-in handler upstream, so an unheard error is logged once, at
        // the end of the chain, and not at each link.
        if (!observer.OnError)
            observer.OnError = detail::LogUnhandledError;
        if (!observer.OnCompleted)
            observer.OnCompleted = [] {};
        // Made before subscribe_ runs, so that a source which sends or ends while it is being
        // subscribed to already has a gate to check.
        auto slot = std::make_shared<detail::DisposeSlot>();
        auto target = std::make_shared<Observer<T>>(std::move(observer));
        // The handle itself reads disposed once the stream has ended.
        Subscription handle([slot] { slot->Dispose(); });
        Observer<T> gated{[slot, target](const T& value) {
                              // The callback may dispose its own subscription, which can destroy
                              // this lambda and its captures; the local copy keeps the observer
                              // alive until OnNext returns.
                              auto keep = target;
                              if (!slot->IsDisposed())
                                  keep->OnNext(value);
                          },
                          [handle, target](const StreamError& error) {
                              auto keepHandle = handle;
                              auto keep = target;
                              if (keepHandle.IsDisposed())
                                  return;
                              // Disposed before the observer is told, so an error or completion
                              // raised from inside OnError finds the gate closed and is dropped:
                              // one ending at most is heard.
                              keepHandle.Dispose();
                              keep->OnError(error);
                          },
                          [handle, target] {
                              auto keepHandle = handle;
                              auto keep = target;
                              if (keepHandle.IsDisposed())
                                  return;
                              keepHandle.Dispose();
                              keep->OnCompleted();
                          }};
        // Puts the upstream subscription under the handle: disposing the handle, whether by the
        // caller or by an ending, disposes the slot that holds it.
        slot->Set(subscribe_(std::move(gated)));
        return handle;
    }

private:
    SubscribeFunction subscribe_;
};

template <typename Derived, typename T>
template <typename Predicate>
Observable<T> ObservableSource<Derived, T>::Where(Predicate predicate) const {
    return Observable<T>([source = Source(), predicate](Observer<T> observer) {
        // Taken before OnNext is replaced, or the new callback would have nothing to forward to.
        // Errors and completion stay in observer untouched and pass straight through.
        auto next = observer.OnNext;
        observer.OnNext = [next, predicate](const T& value) {
            if (predicate(value))
                next(value);
        };
        return source.Subscribe(std::move(observer));
    });
}

template <typename Derived, typename T>
template <typename F>
auto ObservableSource<Derived, T>::Select(F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(!std::is_void_v<R>, "Select needs a value; map to Unit for a signal");
    return Observable<R>([source = Source(), selector](Observer<R> observer) {
        // The lambda is mutable so that selector may change its own captures; each subscription
        // works on its own copy of it.
        return source.Subscribe(
            Observer<T>{[next = observer.OnNext, selector](const T& value) mutable { next(selector(value)); },
                        std::move(observer.OnError), std::move(observer.OnCompleted)});
    });
}

template <typename Derived, typename T>
Observable<T> ObservableSource<Derived, T>::Take(int count) const {
    return Observable<T>([source = Source(), count](Observer<T> observer) -> Subscription {
        // Zero or a negative count completes at once and never subscribes to the source.
        if (count <= 0) {
            observer.OnCompleted();
            return Subscription();
        }
        auto target = std::make_shared<Observer<T>>(std::move(observer));
        auto upstream = std::make_shared<detail::DisposeSlot>();
        auto left = std::make_shared<int>(count);
        upstream->Set(
            source.Subscribe(Observer<T>{[target, upstream, left](const T& value) {
                                             auto keep = target;
                                             auto keepUpstream = upstream;
                                             // A source that sends several values while being
                                             // subscribed to cannot be stopped yet, as upstream is
                                             // still unset; the count drops the surplus. A later
                                             // ending from the source is stopped by target's own
                                             // gate.
                                             if (*left <= 0)
                                                 return;
                                             // With count 2, the first value leaves 1 and is just
                                             // forwarded; the second leaves 0, so it is forwarded
                                             // and followed by completion.
                                             if (--*left > 0) {
                                                 keep->OnNext(value);
                                                 return;
                                             }
                                             // Upstream goes first so that the last value's
                                             // handler cannot set off another delivery. This may
                                             // destroy the running lambda, so only the local
                                             // copies are used from here on.
                                             keepUpstream->Dispose();
                                             keep->OnNext(value);
                                             keep->OnCompleted();
                                         },
                                         [target](const StreamError& error) { target->OnError(error); },
                                         [target] { target->OnCompleted(); }}));
        return Subscription([upstream] { upstream->Dispose(); });
    });
}

template <typename Derived, typename T>
Observable<T> ObservableSource<Derived, T>::Skip(int count) const {
    return Observable<T>([source = Source(), count](Observer<T> observer) {
        // Made per subscription, so each subscriber skips its own first values. With count 2,
        // values 5, 6, 7 take it from 2 to 0 and only 7 gets through; zero or a negative count
        // skips nothing.
        auto left = std::make_shared<int>(count);
        auto next = observer.OnNext;
        observer.OnNext = [next, left](const T& value) {
            if (*left > 0) {
                --*left;
                return;
            }
            next(value);
        };
        return source.Subscribe(std::move(observer));
    });
}

template <typename Derived, typename T>
Observable<T> ObservableSource<Derived, T>::DistinctUntilChanged() const {
    static_assert(std::equality_comparable<T>, "DistinctUntilChanged needs operator==");
    return Observable<T>([source = Source()](Observer<T> observer) {
        // Empty until the first value, which therefore passes even when it equals a default T. The
        // sequence 1, 1, 2, 1 comes out as 1, 2, 1, since only neighbours are compared.
        auto last = std::make_shared<std::optional<T>>();
        auto next = observer.OnNext;
        observer.OnNext = [next, last](const T& value) {
            if (*last && **last == value)
                return;
            *last = value;
            // last is already updated here, so a value sent from inside next is compared with this
            // one.
            next(value);
        };
        return source.Subscribe(std::move(observer));
    });
}

template <typename Derived, typename T>
Observable<Unit> ObservableSource<Derived, T>::AsUnitObservable() const {
    // Repeated values still give one Unit each; errors and completion pass through Select
    // unchanged.
    return Select([](const T&) { return Unit{}; });
}

template <typename Derived, typename T>
Observable<T> ObservableSource<Derived, T>::ObserveOnMainThread() const {
    return Observable<T>([source = Source()](Observer<T> observer) {
        auto target = std::make_shared<Observer<T>>(std::move(observer));
        // target is the subscriber's gated observer: a hop that lands after
        // Dispose is dropped there, on the main thread.
        return source.Subscribe(
            Observer<T>{[target](const T& value) {
                            // The value is copied into the action because the reference may be
                            // gone by the time it runs, so T must be copyable.
                            detail::PostToMainThread([target, value] { target->OnNext(value); });
                        },
                        [target](const StreamError& error) {
                            // Endings take the same hop as values: called directly, they could
                            // overtake values still waiting and close the gate on them.
                            detail::PostToMainThread([target, error] { target->OnError(error); });
                        },
                        [target] { detail::PostToMainThread([target] { target->OnCompleted(); }); }});
    });
}

}  // namespace engine
