#pragma once

// Stream sources: frame-driven timers, worker jobs, constants. Include this to
// get the whole reactive layer.

#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace engine::rx {

// Scaled time stops with the time scale at 0; unscaled (real) time does not.
enum class TimeKind { Scaled, Unscaled };

// The timers run on the main thread and read the engine clock (Time::Current())
// once per frame, right after the components' Update. Subscribe to them on the
// main thread (disposing from any thread is fine). A frame that covers several
// periods sends each tick it covered, in order.

// 0, 1, 2, ... one every period, the first one period after subscribing.
// A period of 0 or less ticks once per frame.
Observable<int64_t> Interval(double periodSeconds, TimeKind kind = TimeKind::Scaled);
// 0 once, due seconds after subscribing, then completes.
Observable<int64_t> Timer(double dueSeconds, TimeKind kind = TimeKind::Scaled);
// 0 after due seconds, then 1, 2, ... every period.
Observable<int64_t> Timer(double dueSeconds, double periodSeconds, TimeKind kind = TimeKind::Scaled);
// The frame count, every frame from the next one on.
Observable<int64_t> EveryUpdate();
Observable<int64_t> EveryLateUpdate();

template <typename T>
Observable<T> Return(T value) {
    return Observable<T>([value](Observer<T> observer) {
        observer.OnNext(value);
        observer.OnCompleted();
        return Subscription();
    });
}

template <typename T>
Observable<T> Empty() {
    return Observable<T>([](Observer<T> observer) {
        observer.OnCompleted();
        return Subscription();
    });
}

template <typename T>
Observable<T> Never() {
    return Observable<T>();
}

namespace detail {

// The outcome of a worker job, read and delivered on the main thread only.
template <typename R>
struct StartState {
    bool Done = false;
    std::optional<R> Value;
    std::optional<StreamError> Failure;
    Subject<R> Waiting;

    Subscription Add(Observer<R> observer) {
        if (!Done)
            return Waiting.AsObservable().Subscribe(std::move(observer));
        if (Failure) {
            observer.OnError(*Failure);
        } else {
            observer.OnNext(*Value);
            observer.OnCompleted();
        }
        return Subscription();
    }
    void Finish(std::optional<R> value, std::optional<StreamError> failure) {
        Done = true;
        Value = std::move(value);
        Failure = std::move(failure);
        if (Failure) {
            Waiting.OnError(*Failure);
            return;
        }
        Waiting.OnNext(*Value);
        Waiting.OnCompleted();
    }
};

}  // namespace detail

// Runs func once on a worker, now, and gives its result (Unit for a void
// function) to every subscriber on the main thread, late ones included.
// A job that throws ends the stream with OnError instead. Subscribe on the
// main thread; func must not touch game state.
template <typename F>
auto Start(F func, WorkerPool& pool = WorkerPool::Shared()) {
    using Raw = std::invoke_result_t<F&>;
    using R = std::conditional_t<std::is_void_v<Raw>, Unit, std::decay_t<Raw>>;
    auto state = std::make_shared<detail::StartState<R>>();
    pool.Run([state, func = std::move(func)]() mutable {
        std::optional<R> value;
        std::optional<StreamError> failure;
        try {
            if constexpr (std::is_void_v<Raw>) {
                func();
                value.emplace();
            } else {
                value.emplace(func());
            }
        } catch (const std::exception& e) {
            failure = StreamError{e.what()};
        } catch (...) {
            failure = StreamError{"the job failed with an unknown exception"};
        }
        MainThread::Post([state, value = std::move(value), failure = std::move(failure)] {
            state->Finish(value, failure);
        });
    });
    return Observable<R>([state](Observer<R> observer) { return state->Add(std::move(observer)); });
}

// The value of a future that another thread completes (an HTTP transport's
// own workers), delivered on the main thread: the future is looked at once a
// frame and never waited for, so no thread is held while the work runs. A
// future that ends in an exception ends the stream with OnError. Call and
// subscribe on the main thread.
template <typename R>
Observable<R> FromFuture(std::future<R> future) {
    auto state = std::make_shared<detail::StartState<R>>();
    auto pending = std::make_shared<std::future<R>>(std::move(future));
    auto id = std::make_shared<FrameEvents::Id>(0);
    *id = FrameEvents::Add(FramePhase::Update, [state, pending, id] {
        if (pending->valid() && pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        FrameEvents::Remove(*id);
        std::optional<R> value;
        std::optional<StreamError> failure;
        try {
            if (!pending->valid()) throw std::future_error(std::future_errc::no_state);
            value.emplace(pending->get());
        } catch (const std::exception& e) {
            failure = StreamError{e.what()};
        } catch (...) {
            failure = StreamError{"the future failed with an unknown exception"};
        }
        state->Finish(std::move(value), std::move(failure));
    });
    return Observable<R>([state](Observer<R> observer) { return state->Add(std::move(observer)); });
}

}  // namespace engine::rx
