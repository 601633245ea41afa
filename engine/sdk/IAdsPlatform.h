#pragma once

#include <functional>
#include <string>

#include "engine/sdk/IEngineAds.h"

namespace engine::sdk {

// What the rewarded-video mediation SDK reports, each naming the ad unit.
struct AdsMediationListener {
    std::function<void()> Initialized;
    std::function<void(const std::string& unit)> Loaded;
    std::function<void(const std::string& unit, int errorCode)> LoadFailed;
    std::function<void(const std::string& unit, int errorCode)> DisplayFailed;
    std::function<void(const std::string& unit)> Displayed;
    std::function<void(const std::string& unit)> Hidden;
};

// A rewarded-video mediation SDK. Its reports come on the main thread.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;
    virtual void SetListener(AdsMediationListener listener) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;
};

// A full-screen in-game ad: a countdown, then a close button.
class IHouseAd {
public:
    virtual ~IHouseAd() = default;
    // onCountdownEnd when the countdown reaches zero, onClosed when the player
    // closes it afterwards. False (nothing shown) while one is already showing.
    virtual bool Play(const std::string& title, double seconds, std::function<void()> onCountdownEnd,
                      std::function<void()> onClosed) = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace engine::sdk
