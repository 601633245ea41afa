#pragma once

#include <functional>

#include "economy/chests/ChestRules.h"

namespace Bootstrap {
class BindingTable;
}

namespace Game {

// Until the rewarded-ad service is bound: no ad is shown, so no chest opens by ad.
class StandInChestAds final : public IChestRewardedAds {
public:
    void ShowRewardedAds(Config::AdvertismentType type, std::function<void(bool)> callback) override;
};

// The chest repository, both chest rules and the ads they ask (its own "ChestAds" slot).
void ProvideChestBindings(Bootstrap::BindingTable& table);

}  // namespace Game
