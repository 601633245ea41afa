/*
 * Defines the messages about the connection, the backend login and what the server reports. The
 * payloads are small values copied into the signal, so a handler may keep them without any concern
 * for lifetime.
 */
#pragma once

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Signals {

struct NetworkSignals {
    struct InternetConnectionChangedSignal : Signal {
        // One signal type reports both directions: true when the connection is available, false
        // when it is not.
        bool IsConnectionAvailable = false;
        InternetConnectionChangedSignal() = default;
        explicit InternetConnectionChangedSignal(bool isConnectionAvailable)
            : IsConnectionAvailable(isConnectionAvailable) {}
    };

    struct CloseConnectionSignal : Signal {};
    struct ReconnectSignal : Signal {};

    struct SetUserRole : Signal {
        // Can be held by value because the enumeration is declared with its underlying type. The
        // braces zero it, which is the Player role.
        TesselClientApi::Nimbrel::Accounts::Role UserRole{};
        SetUserRole() = default;
        explicit SetUserRole(TesselClientApi::Nimbrel::Accounts::Role userRole) : UserRole(userRole) {}
    };

    // 0 when the server did not say.
    struct AppInfoReceived : Signal {
        int MinimalVersion = 0;
        AppInfoReceived() = default;
        explicit AppInfoReceived(int minimalVersion) : MinimalVersion(minimalVersion) {}
    };

    struct AuthorisationRequest : Signal {};

    struct LoginToBackendFailed : Signal {};
};

}  // namespace Signals
