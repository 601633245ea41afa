/*
 * Shows rewarded ads through a mediation SDK and turns its events into a yes or no for whoever
 * asked. Construct sets a listener that waits just for the SDK to start; when it has, a full
 * listener takes its place and the first ads are requested. A show request parks its callback in
 * inFlight under the unit id, and a later SDK event takes it out and answers it. Loading goes on
 * in the background after each show, failure or dismissal, within a limit on repeated load
 * failures.
 */
#include "services/ads/AppLovinHandler.h"

#include "engine/core/Debug.h"
#include "engine/sdk/IAdsPlatform.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "persistence/network/AuthHelper.h"

namespace {

void Log(const std::string& message) { engine::Debug::Log("[AppLovinHandler] " + message); }

}  // namespace

void AppLovinHandler::Construct(Config::AppLovinSettingsRegistry& registry,
                                Services::CheckInternetConnectionService& connection,
                                engine::sdk::IAdsMediation& sdk) {
    _adUnitsList = registry.GetAdUnits();
    _checkInternetConnectionService = &connection;
    mediation = &sdk;
    engine::sdk::AdsMediationListener listener;
    // Expires with the handler, so an SDK event that arrives after its destruction stops before it
    // touches this.
    std::weak_ptr<int> weak = alive;
    listener.Initialized = [this, weak] {
        if (weak.lock()) InitiateCallbacks();
    };
    // Set before Initialize, so that a start reported from inside that call still finds its
    // listener.
    mediation->SetListener(std::move(listener));
    mediation->SetSdkKey(registry.AppLovinSDKId);
    mediation->SetUserId(Utils::AuthHelper::DeviceId());
    mediation->Initialize();
}

bool AppLovinHandler::Online() const {
    return _checkInternetConnectionService && _checkInternetConnectionService->GetInternetStatus();
}

void AppLovinHandler::InitiateCallbacks() {
    Log("initialized");
    std::weak_ptr<int> weak = alive;
    engine::sdk::AdsMediationListener listener;
    // Left empty on purpose: a second start event must not register the listener and load the
    // units again.
    listener.Initialized = [] {};
    listener.Loaded = [this, weak](const std::string& unit) {
        if (weak.lock()) OnRewardedAdLoadedEvent(unit);
    };
    listener.LoadFailed = [this, weak](const std::string& unit, int code) {
        if (weak.lock()) OnRewardedAdFailedEvent(unit, code);
    };
    listener.DisplayFailed = [this, weak](const std::string& unit, int code) {
        if (weak.lock()) OnRewardedAdFailedToDisplayEvent(unit, code);
    };
    listener.Displayed = [this, weak](const std::string& unit) {
        if (weak.lock()) OnRewardedAdDisplayedEvent(unit);
    };
    listener.Hidden = [this, weak](const std::string& unit) {
        if (weak.lock()) OnRewardedAdDismissedEvent(unit);
    };
    mediation->SetListener(std::move(listener));
    InitializeRewardedAds();
}

void AppLovinHandler::InitializeRewardedAds() {
    for (const Config::AdUnitData& unit : _adUnitsList) {
        // The first entry of a type wins. A later one with the same type is neither stored nor
        // loaded.
        if (_adUnitsDictionary.contains(unit.Type)) continue;
        _adUnitsDictionary[unit.Type] = unit.RewardedAdUnitId;
        Load(unit.RewardedAdUnitId);
    }
}

std::string AppLovinHandler::GetAdUnitIdByType(Config::AdvertismentType type) const {
    const auto found = _adUnitsDictionary.find(type);
    return found != _adUnitsDictionary.end() ? found->second : "";
}

void AppLovinHandler::Load(const std::string& unit) {
    if (mediation && !unit.empty()) mediation->LoadRewardedAd(unit);
}

// Removes the callback before the caller runs it. A second event for the same unit then gets an
// empty function: after a display has answered true, the dismissal finds nothing to answer false
// to.
AppLovinHandler::Callback AppLovinHandler::Take(const std::string& unit) {
    const auto found = inFlight.find(unit);
    if (found == inFlight.end()) return {};
    Callback callback = std::move(found->second);
    inFlight.erase(found);
    return callback;
}

void AppLovinHandler::ShowRewardedAds(Config::AdvertismentType type, Callback callback) {
    const std::string unit = GetAdUnitIdByType(type);
    // The null check on mediation must stay ahead of the calls through it. inFlight is checked as
    // a whole, so a request still waiting on one unit also turns away requests for the others.
    const bool canShow = !unit.empty() && mediation && mediation->IsInitialized() && Online() &&
                         inFlight.empty() && mediation->IsRewardedAdReady(unit);
    if (canShow) {
        // Parked before the show call, because the SDK may report the display or its failure from
        // inside it.
        inFlight[unit] = std::move(callback);
        loadFailures.erase(unit);
        mediation->ShowRewardedAd(unit);
    } else {
        Log("no rewarded ad to show");
        // A new request gives the unit a fresh set of load retries, even after the earlier ones
        // ran out.
        loadFailures.erase(unit);
        Load(unit);
        // Nobody is left waiting: no ad is an answer too.
        if (callback) callback(false);
        return;
    }
    Load(unit);
}

void AppLovinHandler::OnRewardedAdLoadedEvent(const std::string& adUnitId) {
    loadFailures.erase(adUnitId);
    Log("Rewarded ad loaded");
}

void AppLovinHandler::OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode) {
    // A failure while offline or before the start is not counted and not retried, so it uses up
    // none of the tries.
    if (!Online() || !mediation || !mediation->IsInitialized()) return;
    Log("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
    // Without fill a reload at once fails again: a few tries, then the next request.
    if (++loadFailures[adUnitId] > MaxLoadRetries) return;
    // With a limit of 3, failures one to three in a row each reload; the fourth brings the count
    // to 4 and stops above. A successful load or a new request clears the count.
    Load(adUnitId);
}

void AppLovinHandler::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode) {
    Log("Rewarded ad failed to display with error code: " + std::to_string(errorCode));
    if (Callback callback = Take(adUnitId)) callback(false);
    if (Online()) Load(adUnitId);
}

void AppLovinHandler::OnRewardedAdDisplayedEvent(const std::string& adUnitId) {
    Log("Rewarded ad displayed");
    if (Callback callback = Take(adUnitId)) callback(true);
    Load(adUnitId);
}

void AppLovinHandler::OnRewardedAdDismissedEvent(const std::string& adUnitId) {
    Log("Rewarded ad dismissed");
    // Hidden without a display: the request still gets its answer.
    if (Callback callback = Take(adUnitId)) callback(false);
    Load(adUnitId);
}
