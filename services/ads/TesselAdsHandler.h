#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Subscription.h"
#include "engine/sdk/IAdsPlatform.h"

namespace engine::di {
class SignalBus;
}
namespace Config {
class AdsSettings;
class AdsRegistry;
}  // namespace Config
namespace Services {
class CheckInternetConnectionService;
}

// The older ads path on the engine's own ads service; only a developer test
// screen shows ads through it. A pending request is always answered: false
// when offline, when a newer request replaces it, or on an error.
class TesselAdsHandler final : public engine::sdk::IEngineAdsListener {
public:
    static constexpr const char* BANNER = "BannerAds";
    static constexpr const char* INTERSTITIAL = "video";
    static constexpr const char* REWARDED_VIDEO = "rewardedVideo";
    static constexpr const char* MAIN_MENU = "Main_Menu";
    static constexpr const char* OFFER_WALL = "Offerwall";
    static constexpr const char* VIDEO_OFFER = "Video_Offers";
    static constexpr const char* BUILDING_BOOST = "Building_Boost";
    static constexpr const char* CHEST_OFFER = "Chest_Offer";

    ~TesselAdsHandler() override;
    void Construct(Config::AdsSettings& adsSettings, Config::AdsRegistry& adsRegistry, engine::di::SignalBus& signalBus,
                   Services::CheckInternetConnectionService& checkInternetConnectionService,
                   engine::sdk::IEngineAds& ads);

    // The Part's Initialize: the container calls every Initialize() when it
    // starts, and the engine ads wait for the preloading.
    void InitializeAds();
    void Show(const std::string& placement);
    void Show(const std::string& placement, std::function<void(bool)> callback);
    void ShowBannerWhenReady(const std::string& placement);
    // Developer builds only: show nothing and reward at once.
    bool DebugSwitchOn() const;

    void OnAdsReady(const std::string& placement) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placement) override;
    void OnAdsDidFinish(const std::string& placement, engine::sdk::ShowResult result) override;

private:
    void ShowAd(const std::string& placement);
    void TryRunPlacement(const std::string& placement);
    void ShowStatus(const std::string& placement);
    void Unsubscribe(bool answer);
    void Progress(const std::string& text);
    void LogInfo(const std::string& message) const;
    void ShowAdLog(const std::string& message) const { LogInfo("Show() -> " + message); }
    bool Online() const;

    Config::AdsSettings* _adsSettings = nullptr;
    std::function<void(bool)> _callback;
    engine::Subscription _adsAwaitingObservable;
    Config::AdsRegistry* _adsRegistry = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    Services::CheckInternetConnectionService* _checkInternetConnectionService = nullptr;
    engine::sdk::IEngineAds* ads = nullptr;
};
