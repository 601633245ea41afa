#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/sdk/IAdsPlatform.h"

namespace engine::sdk {

// The desktop's rewarded ads: every ad is a house ad. With ads switched off
// or offline (available() false) there is no ad: loads fail and nothing is
// ever ready. Reports are posted to the main thread, as an SDK's would be;
// the display is reported when the countdown is over, the hiding when the
// player closes the ad.
class LocalAdsMediation final : public IAdsMediation {
public:
    static constexpr int NoFillError = 204;
    static constexpr int NotReadyError = -24;

    LocalAdsMediation(IHouseAd& houseAd, std::function<bool()> available, double adSeconds = 5.0);

    void SetListener(AdsMediationListener newListener) override { listener = std::move(newListener); }
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit) override;

private:
    // Posted reports are dropped once this object is gone.
    void Post(std::function<void()> report);

    IHouseAd& houseAd;
    std::function<bool()> available;
    double adSeconds;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    AdsMediationListener listener;
    std::set<std::string> loaded;
    bool initialized = false;
    bool initializing = false;
};

// The engine's ads service on the desktop: placements are ready while ads
// are available and the service is initialised; showing one plays a house ad
// and finishes it when the player closes it. Banners do not exist here.
class LocalEngineAds final : public IEngineAds {
public:
    LocalEngineAds(IHouseAd& houseAd, std::function<bool()> available, double adSeconds = 5.0);

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return initialized; }
    bool IsReady() const override;
    bool IsShowing() const override { return showing; }
    void Initialize(const std::string& gameId, bool testMode) override;
    void SetDebugMode(bool) override {}
    void AddListener(IEngineAdsListener* listener) override;
    void RemoveListener(IEngineAdsListener* listener) override;
    PlacementState GetPlacementState(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void ShowBanner(const std::string&) override {}

private:
    template <typename F>
    void Tell(F f);

    IHouseAd& houseAd;
    std::function<bool()> available;
    double adSeconds;
    std::vector<IEngineAdsListener*> listeners;
    bool initialized = false;
    bool showing = false;
};

}  // namespace engine::sdk
