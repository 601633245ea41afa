#pragma once

#include <string>

namespace engine::sdk {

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
    // Without a game id, as preloading starts it. Not named Initialize: the
    // container calls Initialize() on what it builds, and the ads wait for
    // the preloading.
    void StartAds() { Initialize("", false); }
    virtual void SetDebugMode(bool on) = 0;
    virtual void AddListener(IEngineAdsListener* listener) = 0;
    virtual void RemoveListener(IEngineAdsListener* listener) = 0;
    virtual PlacementState GetPlacementState(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
};

}  // namespace engine::sdk
