#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"

namespace engine::di {
class SignalBus;
}
namespace Config {
class NetworkSettings;
}

namespace Services {

class IInternetReachability;

// A polled online flag: online when the device reports a connection and the
// network settings are not in offline mode.
class CheckInternetConnectionService {
public:
    CheckInternetConnectionService() = default;
    ~CheckInternetConnectionService();
    CheckInternetConnectionService(const CheckInternetConnectionService&) = delete;
    CheckInternetConnectionService& operator=(const CheckInternetConnectionService&) = delete;

    // Starts polling every ConnectionCheckTimerInSeconds and sets the flag at once.
    void Construct(engine::di::SignalBus& signalBus, Config::NetworkSettings& networkSettings,
                   IInternetReachability& reachability);
    void Dispose();

    // Tested at the moment of the call.
    bool GetInternetStatus() const;
    // The flag now, then every change.
    engine::Observable<bool> GetInternetStatusAsObservable() const { return _internetStatusReactiveProperty.AsObservable(); }
    bool _internetStatus() const { return GetInternetStatus(); }
    void UpdateInternetState();

private:
    engine::di::SignalBus* _signalBus = nullptr;
    Config::NetworkSettings* _networkSettings = nullptr;
    IInternetReachability* reachability = nullptr;
    engine::ReactiveProperty<bool> _internetStatusReactiveProperty{false};
    engine::Subscription polling;
};

}  // namespace Services
