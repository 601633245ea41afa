#pragma once

#include <optional>

#include "engine/di/SignalBus.h"
#include "framework/context/AppVersion.h"
#include "persistence/network/IForceGameUpdatePopup.h"

namespace Network {

// Compares the server's lowest accepted build with ours and, when ours is
// older, opens the forced-update popup once the profile is loaded.
class ForceGameUpdateService {
public:
    ForceGameUpdateService() = default;
    ForceGameUpdateService(const ForceGameUpdateService&) = delete;
    ForceGameUpdateService& operator=(const ForceGameUpdateService&) = delete;

    void Construct(engine::di::SignalBus& signalBus, IForceGameUpdatePopup& popup);
    void Dispose();

    // False until a login reply was evaluated.
    bool isValidVersion() const { return validVersion; }
    // Only a reply that named a higher minimal version: an unknown version never blocks.
    bool IsOutdated() const { return minimalVersion.has_value() && !validVersion; }
    void OnAppInfoReceived(int minimalVersion);
    void OnPlayerProfileLoaded();

    // Our build number (tests change it).
    void SetCurrentBuild(int build) { currentBuild = build; }

private:
    engine::di::SignalBus* _signalBus = nullptr;
    IForceGameUpdatePopup* popup = nullptr;
    engine::di::ScopedSignalSubscription appInfo;
    engine::di::ScopedSignalSubscription profileLoaded;
    std::optional<int> minimalVersion;
    bool validVersion = false;
    int currentBuild = AppVersion::Build;
};

}  // namespace Network
