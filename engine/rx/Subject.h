#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/rx/Observable.h"

namespace engine {

// Pushes each value to the observers subscribed at that moment. After
// OnCompleted or OnError it sends nothing more, and a new subscriber hears the
// ending at once. Values may be pushed from any thread (one at a time); each
// push goes to a snapshot of the observers, so subscribing or disposing from a
// callback is safe: an observer disposed mid-push is skipped.
//
// The subject owns its observers; observables taken from it refer to it
// weakly, and subscribing after the subject is gone completes at once.
template <typename T>
class Subject : public ObservableSource<Subject<T>, T> {
public:
    using ValueType = T;
    using ObservableSource<Subject<T>, T>::Subscribe;

    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        auto state = state_;
        for (auto& entry : Snapshot(*state)) {
            if (entry->Active)
                entry->Target.OnNext(value);
        }
    }
    void OnError(const StreamError& error) { Finish(std::optional<StreamError>(error)); }
    void OnCompleted() { Finish(std::nullopt); }

    bool HasObservers() const {
        std::lock_guard lock(state_->Mutex);
        return !state_->Entries.empty();
    }
    bool IsStopped() const {
        std::lock_guard lock(state_->Mutex);
        return state_->Stopped;
    }

    Observable<T> AsObservable() const {
        return Observable<T>([weak = std::weak_ptr<State>(state_)](Observer<T> observer) {
            auto state = weak.lock();
            if (!state) {
                observer.OnCompleted();
                return Subscription();
            }
            return Add(state, std::move(observer));
        });
    }

private:
    struct Entry {
        Observer<T> Target;
        std::atomic<bool> Active{true};
    };
    struct State {
        std::mutex Mutex;
        std::vector<std::shared_ptr<Entry>> Entries;
        bool Stopped = false;
        std::optional<StreamError> Failure;
    };

    static std::vector<std::shared_ptr<Entry>> Snapshot(State& state) {
        std::lock_guard lock(state.Mutex);
        return state.Entries;
    }

    static Subscription Add(const std::shared_ptr<State>& state, Observer<T> observer) {
        std::unique_lock lock(state->Mutex);
        if (state->Stopped) {
            auto failure = state->Failure;
            lock.unlock();
            if (failure) {
                observer.OnError(*failure);
            } else {
                observer.OnCompleted();
            }
            return Subscription();
        }
        auto entry = std::make_shared<Entry>();
        entry->Target = std::move(observer);
        state->Entries.push_back(entry);
        return Subscription([weak = std::weak_ptr<State>(state), raw = entry.get()] {
            auto alive = weak.lock();
            if (!alive)
                return;
            std::shared_ptr<Entry> removed;
            std::lock_guard guard(alive->Mutex);
            for (auto it = alive->Entries.begin(); it != alive->Entries.end(); ++it) {
                if (it->get() == raw) {
                    (*it)->Active = false;
                    removed = std::move(*it);
                    alive->Entries.erase(it);
                    break;
                }
            }
        });
    }

    void Finish(std::optional<StreamError> failure) const {
        auto state = state_;
        std::vector<std::shared_ptr<Entry>> entries;
        {
            std::lock_guard lock(state->Mutex);
            if (state->Stopped)
                return;
            state->Stopped = true;
            state->Failure = failure;
            entries.swap(state->Entries);
        }
        for (auto& entry : entries) {
            if (!entry->Active.exchange(false))
                continue;
            if (failure) {
                entry->Target.OnError(*failure);
            } else {
                entry->Target.OnCompleted();
            }
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
