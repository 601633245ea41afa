#pragma once

#include "engine/rx/Subscription.h"

namespace Utils {

// Base of services that own subscriptions: they end with the service.
class DisposableService {
public:
    DisposableService() = default;
    virtual ~DisposableService() = default;
    DisposableService(const DisposableService&) = delete;
    DisposableService& operator=(const DisposableService&) = delete;

    void AddDisposable(engine::Subscription disposable) { _disposables.Add(std::move(disposable)); }
    // Ends and forgets all; the service stays usable.
    void Clear() { _disposables.Clear(); }
    // Ends all; anything added later is ended at once.
    virtual void Dispose() { _disposables.Dispose(); }

private:
    engine::CompositeDisposable _disposables;
};

// subscription.AddTo(service) in the game's other streams' style.
inline engine::Subscription AddTo(engine::Subscription disposable, DisposableService& service) {
    service.AddDisposable(disposable);
    return disposable;
}

}  // namespace Utils
