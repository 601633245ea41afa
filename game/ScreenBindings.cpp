/*
 * Lets the home window and the boost popup reach the profile, the ads handler and the connection
 * check through narrow interfaces. The profile flags are read and written in place on each call,
 * so no copy can go stale here.
 */
#include "game/ScreenBindings.h"

#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "services/ads/AppLovinHandler.h"

bool HomeProfileAdapter::PrestigeGained() const { return PlayerDataHandler::Instance().PlayerData().PrestigeGained; }
void HomeProfileAdapter::SetPrestigeGained(bool value) { PlayerDataHandler::Instance().PlayerData().PrestigeGained = value; }
bool HomeProfileAdapter::StartIntro() const { return PlayerDataHandler::Instance().PlayerData().StartIntro; }
void HomeProfileAdapter::SetStartIntro(bool value) { PlayerDataHandler::Instance().PlayerData().StartIntro = value; }

void BoostAdsAdapter::Construct(AppLovinHandler& handler, Services::CheckInternetConnectionService& status) {
    ads = &handler;
    internet = &status;
}

// Before Construct has run this reads as offline.
bool BoostAdsAdapter::Online() const { return internet && internet->GetInternetStatus(); }

void BoostAdsAdapter::ShowBuildingBoostAd(std::function<void(bool)> answer) {
    if (!ads) {
        // The callback is still answered, so a caller waiting for the reward is told there is
        // none.
        answer(false);
        return;
    }
    ads->ShowRewardedAds(Config::AdvertismentType::Building_Boost, std::move(answer));
}
