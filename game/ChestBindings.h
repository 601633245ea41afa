#pragma once

#include <functional>

#include "economy/chests/ChestRules.h"

namespace Bootstrap {
class BindingTable;
}

class AppLovinHandler;

namespace Game {

// The chests' rewarded ad, through the ads handler; it answers every request once.
class ChestAdsAdapter final : public IChestRewardedAds {
public:
    void Construct(AppLovinHandler& handler) { ads = &handler; }
    void ShowRewardedAds(Config::AdvertismentType type, std::function<void(bool)> callback) override;

private:
    AppLovinHandler* ads = nullptr;
};

// The chest repository, both chest rules and the ads they ask (its own "ChestAds" slot).
void ProvideChestBindings(Bootstrap::BindingTable& table);

}  // namespace Game
