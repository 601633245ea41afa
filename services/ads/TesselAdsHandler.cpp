/*
 * Shows ads of the engine's own ads service and reports their start and end to analytics. A show
 * request stores its callback, starts the service if needed and then checks the placement on each
 * engine update until it is ready. The service answers through the listener methods, which end in
 * Unsubscribe, the place where the wait is stopped and the stored callback gets its result. One
 * wait and one callback are held at a time, so a new request takes over from the one before.
 */
#include "services/ads/TesselAdsHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Rx.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/signals/AnalyticsSignals.h"
#include "persistence/analytics/GameProgressEvent.h"

namespace {

// Drops whitespace inside the text as well as at its ends: " ab c " becomes "abc".
std::string Trim(const std::string& text) {
    std::string out;
    // The cast matters, since std::isspace is undefined for negative char values.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string Flag(bool on) { return on ? "True" : "False"; }

}  // namespace

// The wait and the service both hold a pointer to this handler, so both are cut off before it
// goes.
TesselAdsHandler::~TesselAdsHandler() {
    _adsAwaitingObservable.Dispose();
    if (ads) ads->RemoveListener(this);
}

void TesselAdsHandler::Construct(Config::AdsSettings& adsSettings, Config::AdsRegistry& adsRegistry,
                                 engine::di::SignalBus& signalBus,
                                 Services::CheckInternetConnectionService& checkInternetConnectionService,
                                 engine::sdk::IEngineAds& engineAds) {
    _adsSettings = &adsSettings;
    _adsRegistry = &adsRegistry;
    _signalBus = &signalBus;
    _checkInternetConnectionService = &checkInternetConnectionService;
    ads = &engineAds;
}

bool TesselAdsHandler::Online() const {
    return _checkInternetConnectionService && _checkInternetConnectionService->GetInternetStatus();
}

// Without the developer define the result is fixed at false, whatever the settings hold.
bool TesselAdsHandler::DebugSwitchOn() const {
#ifdef BRAMBLEHOLT_DEV_TOOLS
    return _adsSettings && _adsSettings->IsDebugSettingsEnabled();
#else
    return false;
#endif
}

void TesselAdsHandler::LogInfo(const std::string& message) const {
    // Before Construct there are no settings to ask, and messages are logged.
    if (!_adsSettings || _adsSettings->IsVerboseLogs()) engine::Debug::Log("[TesselAdsHandler] -> " + message);
}

void TesselAdsHandler::InitializeAds() {
    // Offline, nothing is started; Show calls this again on a later request if the service is
    // still not initialized.
    if (!ads || ads->IsInitialized() || !Online()) return;
    LogInfo("Initialize");
    const bool testMode = DebugSwitchOn();
    ads->Initialize(Trim(_adsRegistry ? _adsRegistry->AndroidKey : ""), testMode);
    ads->SetDebugMode(testMode);
    // This can run more than once while the service is still starting, so the handler is taken out
    // before it is added.
    ads->RemoveListener(this);
    ads->AddListener(this);
    ShowStatus("");
}

void TesselAdsHandler::ShowStatus(const std::string& placement) {
    if (!ads) return;
    LogInfo("isSupported " + Flag(ads->IsSupported()));
    LogInfo("isInitialized " + Flag(ads->IsInitialized()));
    LogInfo("IsReady " + Flag(ads->IsReady()));
    // An empty placement, as passed right after the start, leaves out the placement state.
    if (!placement.empty())
        LogInfo("PlacementState " + placement + " " + engine::sdk::ToString(ads->GetPlacementState(placement)));
    LogInfo("isShowing " + Flag(ads->IsShowing()));
}

void TesselAdsHandler::Show(const std::string& placement) {
    if (DebugSwitchOn() || !ads) return;
    if (!Online()) {
        // Offline is answered at once instead of waiting for a placement; this also ends an older
        // wait.
        Unsubscribe(false);
        return;
    }
    if (!ads->IsInitialized()) InitializeAds();
    // Preloading may have started the service without this listener.
    ads->AddListener(this);
    // Ends the wait of an earlier request, so that two placements are not watched side by side.
    _adsAwaitingObservable.Dispose();
    _adsAwaitingObservable = engine::rx::EveryUpdate().Subscribe([this, placement](int64_t) {
        // Any state but Ready leaves the wait running, and the next update looks again.
        if (!ads || ads->GetPlacementState(placement) != engine::sdk::PlacementState::Ready) return;
        _adsAwaitingObservable.Dispose();
        ShowAd(placement);
    });
}

void TesselAdsHandler::Show(const std::string& placement, std::function<void(bool)> callback) {
    if (DebugSwitchOn()) {
        // The developer switch answers true without an ad, and no callback is stored.
        if (callback) callback(true);
        return;
    }
    // The request it replaces is answered, not forgotten.
    if (std::function<void(bool)> earlier = std::exchange(_callback, nullptr)) earlier(false);
    // Stored before Show runs, since an offline Show answers it straight away.
    _callback = std::move(callback);
    Show(placement);
}

void TesselAdsHandler::Progress(const std::string& text) {
    if (_signalBus)
        _signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(
            std::make_shared<Network::Events::GameProgressEvent>(text), false));
}

// The start event goes out before the state is read again, so "ad_start_video" can be followed by
// an error instead of a finish.
void TesselAdsHandler::ShowAd(const std::string& placement) {
    Progress("ad_start_" + placement);
    ShowStatus(placement);
    TryRunPlacement(placement);
}

void TesselAdsHandler::TryRunPlacement(const std::string& placement) {
    const engine::sdk::PlacementState state = ads->GetPlacementState(placement);
    if (state == engine::sdk::PlacementState::Ready) {
        ShowAdLog(placement);
        ads->Show(placement);
        return;
    }
    // Goes the same way as an error from the service, so the waiting request is answered false.
    OnAdsError("Placement has inappropriate state = " + engine::sdk::ToString(state) + "!");
}

void TesselAdsHandler::ShowBannerWhenReady(const std::string& placement) {
    if (ads) ads->ShowBanner(placement);
}

// Logged for information; the show itself depends on the state read at each update, not on this
// event.
void TesselAdsHandler::OnAdsReady(const std::string& placement) { LogInfo("ready " + placement); }
void TesselAdsHandler::OnAdsDidStart(const std::string& placement) { LogInfo("started " + placement); }

void TesselAdsHandler::OnAdsError(const std::string& message) {
    LogInfo(message);
    Unsubscribe(false);
}

void TesselAdsHandler::OnAdsDidFinish(const std::string& placement, engine::sdk::ShowResult result) {
    LogInfo("finished " + placement + " " + engine::sdk::ToString(result));
    // Only a full view counts as a reward. For "video", Finished sends "ad_finish_video" and
    // answers true; any other result sends "ad_skipped_video" and answers false.
    const bool finished = result == engine::sdk::ShowResult::Finished;
    Progress((finished ? "ad_finish_" : "ad_skipped_") + placement);
    Unsubscribe(finished);
}

// The wait is stopped and the callback emptied before it is called. The callback may therefore ask
// for another ad without its new wait or callback being wiped here, and a second event finds
// nobody to answer.
void TesselAdsHandler::Unsubscribe(bool answer) {
    _adsAwaitingObservable.Dispose();
    if (std::function<void(bool)> callback = std::exchange(_callback, nullptr)) callback(answer);
}
