/*
 * Turns two signals into one decision: AppInfoReceived stores the server's minimum and the
 * verdict, and PlayerProfileLoaded reads that verdict to open the popup. The reply has to arrive
 * before the profile signal for the popup to open.
 */
#include "persistence/network/ForceGameUpdateService.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "framework/context/AppVersion.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/NetworkSignals.h"

namespace Network {

void LoggingForceGameUpdatePopup::Open() {
    engine::Debug::LogWarning("[ForceGameUpdate] this build is older than the server accepts: please update");
}

void ForceGameUpdateService::Construct(engine::di::SignalBus& signalBus, IForceGameUpdatePopup& updatePopup) {
    _signalBus = &signalBus;
    popup = &updatePopup;
    appInfo = engine::di::ScopedSignalSubscription(signalBus.Subscribe<Signals::NetworkSignals::AppInfoReceived>(
        [this](const Signals::NetworkSignals::AppInfoReceived& signal) { OnAppInfoReceived(signal.MinimalVersion); }));
    profileLoaded = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<GameSignals::PlayerProfileLoaded>([this] { OnPlayerProfileLoaded(); }));
}

void ForceGameUpdateService::Dispose() {
    // Assigning an empty subscription drops the old one, so no handler runs on a disposed service.
    appInfo = {};
    profileLoaded = {};
}

void ForceGameUpdateService::OnAppInfoReceived(int minimal) {
    engine::Debug::Log(fmt::format("MinimalVersion [{}], current [{}]", minimal, currentBuild));
    minimalVersion = minimal;
    // Equal builds pass: with a minimum of 120, build 120 is valid and 119 is outdated.
    validVersion = currentBuild >= minimal;
}

void ForceGameUpdateService::OnPlayerProfileLoaded() {
    if (IsOutdated() && popup) popup->Open();
}

}  // namespace Network
