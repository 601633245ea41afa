#pragma once

#include <functional>
#include <string>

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

enum class PlacementState { Ready, NotAvailable, Disabled, Waiting, NoFill };
enum class ShowResult { Failed, Skipped, Finished };
std::string ToString(PlacementState state);
std::string ToString(ShowResult result);

// What the engine's own ads service tells its listener.
class IEngineAdsListener {
public:
    virtual ~IEngineAdsListener() = default;
    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, ShowResult result) = 0;
};

// The engine's own ads service (the older path).
class IEngineAds {
public:
    virtual ~IEngineAds() = default;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsShowing() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void SetDebugMode(bool on) = 0;
    virtual void AddListener(IEngineAdsListener* listener) = 0;
    virtual void RemoveListener(IEngineAdsListener* listener) = 0;
    virtual PlacementState GetPlacementState(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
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
