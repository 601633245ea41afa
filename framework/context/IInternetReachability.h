#pragma once

namespace Services {

// Whether the device reports any way to the internet. A cheap query of the
// device's state, asked every second: it must not block on the network.
class IInternetReachability {
public:
    virtual ~IInternetReachability() = default;
    virtual bool IsInternetReachable() = 0;
};

// The real device: some network interface other than loopback is up and has
// an address.
class DeviceInternetReachability : public IInternetReachability {
public:
    bool IsInternetReachable() override;
};

}  // namespace Services
