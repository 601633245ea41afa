#pragma once

#include <type_traits>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine {

// A stream of "do it" requests (button clicks and the like) that can be
// switched off. Execute does nothing while CanExecute is false.
template <typename T = Unit>
class ReactiveCommand : public ObservableSource<ReactiveCommand<T>, T> {
public:
    using ValueType = T;
    using ObservableSource<ReactiveCommand<T>, T>::Subscribe;

    explicit ReactiveCommand(bool canExecute = true) : canExecute_(canExecute) {}
    // CanExecute follows the source from now on.
    explicit ReactiveCommand(const Observable<bool>& canExecuteSource, bool initial = true)
        : canExecute_(initial) {
        source_ = canExecuteSource.Subscribe([this](const bool& can) { canExecute_.SetValue(can); });
    }
    ~ReactiveCommand() { source_.Dispose(); }
    ReactiveCommand(const ReactiveCommand&) = delete;
    ReactiveCommand& operator=(const ReactiveCommand&) = delete;

    // True when the command ran.
    bool Execute(const T& parameter) {
        if (!canExecute_.Value())
            return false;
        executed_.OnNext(parameter);
        return true;
    }
    bool Execute() requires std::is_default_constructible_v<T> { return Execute(T{}); }

    ReactiveProperty<bool>& CanExecute() { return canExecute_; }
    const ReactiveProperty<bool>& CanExecute() const { return canExecute_; }

    Observable<T> AsObservable() const { return executed_.AsObservable(); }

private:
    ReactiveProperty<bool> canExecute_;
    Subject<T> executed_;
    Subscription source_;
};

}  // namespace engine
