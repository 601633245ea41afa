#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {

// A UI component's event (a click, a changed value). Listeners are removed by
// the id AddListener gave, never by comparing functions; Invoke runs over a
// snapshot, and a listener removed during it is not called afterwards. The
// stream form (AsObservable) sees the same invocations.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;
    using StreamValue = std::conditional_t<sizeof...(Args) == 0, Unit, std::decay_t<std::tuple_element_t<0, std::tuple<Args..., Unit>>>>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    Id AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->Key = ++lastId_;
        entry->Call = std::move(listener);
        entries_.push_back(std::move(entry));
        return lastId_;
    }

    bool RemoveListener(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->Key == id) {
                (*it)->Removed = true;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->Removed = true;
        entries_.clear();
    }

    std::size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->Removed) e->Call(args...);
        }
        if (subject_) {
            if constexpr (sizeof...(Args) == 0) {
                subject_->OnNext(UnitValue);
            } else {
                subject_->OnNext(std::get<0>(std::forward_as_tuple(args...)));
            }
        }
    }

    Observable<StreamValue> AsObservable() {
        if (!subject_) subject_ = std::make_unique<Subject<StreamValue>>();
        return subject_->AsObservable();
    }

private:
    struct Entry {
        uint64_t Key = 0;
        Listener Call;
        bool Removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::unique_ptr<Subject<StreamValue>> subject_;
    Id lastId_ = 0;
};

}  // namespace engine
