/*
 * Plays house ads behind two interfaces: the mediation works per ad unit, the engine service per
 * placement. Both ask the available callback afresh at every check and count as not ready while
 * the house ad they were given is showing. The mediation needs Initialize, then LoadRewardedAd,
 * then ShowRewardedAd: a load marks the unit and a show uses the mark up. The engine service has
 * no load step and calls its listeners directly, where the mediation posts everything but display
 * and hiding.
 */
#include "engine/sdk/LocalAdsPlatform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"

namespace engine::sdk {

std::string ToString(PlacementState state) {
    switch (state) {
        case PlacementState::Ready: return "Ready";
        case PlacementState::NotAvailable: return "NotAvailable";
        case PlacementState::Disabled: return "Disabled";
        case PlacementState::Waiting: return "Waiting";
        case PlacementState::NoFill: return "NoFill";
    }
    return "NotAvailable";
}

std::string ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

LocalAdsMediation::LocalAdsMediation(IHouseAd& houseAd, std::function<bool()> available, double adSeconds)
    : houseAd(houseAd), available(std::move(available)), adSeconds(adSeconds) {}

void LocalAdsMediation::Post(std::function<void()> report) {
    // The lock is tried when the report runs, not when it is queued, so a report that captured
    // this never touches a destroyed object.
    MainThread::Post([weak = std::weak_ptr<int>(alive), report = std::move(report)] {
        if (weak.lock()) report();
    });
}

void LocalAdsMediation::Initialize() {
    // The second flag covers the time until the posted report runs; without it, two early calls
    // would report Initialized twice.
    if (initialized || initializing) return;
    initializing = true;
    Post([this] {
        initializing = false;
        initialized = true;
        if (listener.Initialized) listener.Initialized();
    });
}

void LocalAdsMediation::LoadRewardedAd(const std::string& unit) {
    if (!initialized) return;
    if (!available || !available()) {
        // An earlier load is forgotten too, so the unit must be loaded again once ads return.
        loaded.erase(unit);
        Post([this, unit] {
            if (listener.LoadFailed) listener.LoadFailed(unit, NoFillError);
        });
        return;
    }
    // Loading a unit that is still marked reports nothing: two loads in a row give one Loaded.
    if (!loaded.insert(unit).second) return;
    Post([this, unit] {
        if (listener.Loaded) listener.Loaded(unit);
    });
}

bool LocalAdsMediation::IsRewardedAdReady(const std::string& unit) const {
    return initialized && loaded.contains(unit) && available && available() && !houseAd.IsShowing();
}

void LocalAdsMediation::ShowRewardedAd(const std::string& unit) {
    if (!IsRewardedAdReady(unit)) {
        Post([this, unit] {
            if (listener.DisplayFailed) listener.DisplayFailed(unit, NotReadyError);
        });
        return;
    }
    // Used up before playing, so a listener can already load the unit anew from Displayed or
    // Hidden.
    loaded.erase(unit);
    houseAd.Play(
        "A word from the kingdom", adSeconds,
        [this, unit] {
            if (listener.Displayed) listener.Displayed(unit);
        },
        [this, unit] {
            if (listener.Hidden) listener.Hidden(unit);
        });
}

LocalEngineAds::LocalEngineAds(IHouseAd& houseAd, std::function<bool()> available, double adSeconds)
    : houseAd(houseAd), available(std::move(available)), adSeconds(adSeconds) {}

template <typename F>
void LocalEngineAds::Tell(F f) {
    // A listener may remove itself while told.
    const std::vector<IEngineAdsListener*> snapshot = listeners;
    // The search skips a listener that an earlier one removed in this round; one added meanwhile
    // waits for the next.
    for (IEngineAdsListener* listener : snapshot)
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) f(*listener);
}

bool LocalEngineAds::IsReady() const { return initialized && available && available() && !houseAd.IsShowing(); }

void LocalEngineAds::Initialize(const std::string&, bool) {
    if (initialized) return;
    initialized = true;
    Debug::Log("[EngineAds] initialized (house ads only on this device)");
}

void LocalEngineAds::AddListener(IEngineAdsListener* listener) {
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void LocalEngineAds::RemoveListener(IEngineAdsListener* listener) { std::erase(listeners, listener); }

PlacementState LocalEngineAds::GetPlacementState(const std::string&) const {
    if (!initialized) return PlacementState::NotAvailable;
    if (!available || !available()) return PlacementState::NoFill;
    return houseAd.IsShowing() ? PlacementState::Waiting : PlacementState::Ready;
}

void LocalEngineAds::Show(const std::string& placement) {
    if (GetPlacementState(placement) != PlacementState::Ready) {
        Tell([&](IEngineAdsListener& l) { l.OnAdsError("Placement " + placement + " is not ready"); });
        return;
    }
    // Set before the start is told and cleared before the finish is told, so IsShowing already
    // fits the event when a listener asks.
    showing = true;
    Tell([&](IEngineAdsListener& l) { l.OnAdsDidStart(placement); });
    houseAd.Play(
        "A word from the kingdom", adSeconds, [] {},
        [this, placement] {
            showing = false;
            Tell([&](IEngineAdsListener& l) { l.OnAdsDidFinish(placement, ShowResult::Finished); });
        });
}

}  // namespace engine::sdk
