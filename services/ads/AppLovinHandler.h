#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/AppLovinSettingsRegistry.h"

namespace engine::sdk {
class IAdsMediation;
}
namespace Services {
class CheckInternetConnectionService;
}

// Rewarded video ads, one unit per type. Every request is answered exactly
// once: true when its ad is displayed (the reward is due), false at once when
// no ad can be shown (not started, offline, none ready, one already showing)
// or when the ad fails to display. Each request keeps its own callback.
class AppLovinHandler {
public:
    using Callback = std::function<void(bool)>;
    // Load failures retried in a row before waiting for the next request.
    static constexpr int MaxLoadRetries = 3;

    void Construct(Config::AppLovinSettingsRegistry& appLovinSettingsRegistry,
                   Services::CheckInternetConnectionService& checkInternetConnectionService,
                   engine::sdk::IAdsMediation& mediation);

    void ShowRewardedAds(Config::AdvertismentType type, Callback callback);
    // Empty for a type without a unit (or before the SDK has started).
    std::string GetAdUnitIdByType(Config::AdvertismentType type) const;
    bool HasRequestInFlight() const { return !inFlight.empty(); }

private:
    void InitiateCallbacks();
    void InitializeRewardedAds();
    void Load(const std::string& unit);
    bool Online() const;
    // The request waiting on unit, taken so it is answered once.
    Callback Take(const std::string& unit);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);

    std::vector<Config::AdUnitData> _adUnitsList;
    std::map<Config::AdvertismentType, std::string> _adUnitsDictionary;
    Services::CheckInternetConnectionService* _checkInternetConnectionService = nullptr;
    engine::sdk::IAdsMediation* mediation = nullptr;
    std::map<std::string, Callback> inFlight;
    std::map<std::string, int> loadFailures;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
