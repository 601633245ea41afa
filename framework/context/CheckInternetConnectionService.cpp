/*
 * Polls the device's connection and publishes the result as a reactive flag. Construct stores its
 * collaborators by address, so they must outlive the polling, and each tick recomputes the flag
 * through GetInternetStatus.
 */
#include "framework/context/CheckInternetConnectionService.h"

#include "engine/rx/Rx.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/IInternetReachability.h"

namespace Services {

CheckInternetConnectionService::~CheckInternetConnectionService() { Dispose(); }

void CheckInternetConnectionService::Construct(engine::di::SignalBus& signalBus, Config::NetworkSettings& networkSettings,
                                               IInternetReachability& internetReachability) {
    // Ends an earlier poll first, so a second Construct does not leave two running.
    polling.Dispose();
    _signalBus = &signalBus;
    _networkSettings = &networkSettings;
    reachability = &internetReachability;
    // The callback captures this, which is why the destructor disposes the subscription.
    polling = engine::rx::Interval(networkSettings.ConnectionCheckTimerInSeconds())
                  .Subscribe([this](int64_t) { UpdateInternetState(); });
    UpdateInternetState();
}

void CheckInternetConnectionService::Dispose() { polling.Dispose(); }

bool CheckInternetConnectionService::GetInternetStatus() const {
    // Before Construct both pointers are null, and the status is simply false.
    bool offlineMode = _networkSettings && _networkSettings->GetOfflineMode();
    return reachability && reachability->IsInternetReachable() && !offlineMode;
}

void CheckInternetConnectionService::UpdateInternetState() { _internetStatusReactiveProperty.SetValue(GetInternetStatus()); }

}  // namespace Services
