#pragma once

#include <functional>

#include "screens/boosts/BoostScreens.h"
#include "screens/quests/QuestsWindow.h"

class AppLovinHandler;
namespace Services {
class CheckInternetConnectionService;
}

// The home window's two profile flags, on the current profile.
class HomeProfileAdapter final : public IHomeProfile {
public:
    bool PrestigeGained() const override;
    void SetPrestigeGained(bool value) override;
    bool StartIntro() const override;
    void SetStartIntro(bool value) override;
};

// The boost popup's rewarded ad, through the ads handler.
class BoostAdsAdapter final : public IBoostAds {
public:
    void Construct(AppLovinHandler& ads, Services::CheckInternetConnectionService& internet);
    bool Online() const override;
    void ShowBuildingBoostAd(std::function<void(bool)> answer) override;

private:
    AppLovinHandler* ads = nullptr;
    Services::CheckInternetConnectionService* internet = nullptr;
};
