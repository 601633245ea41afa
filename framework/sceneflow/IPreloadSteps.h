#pragma once

namespace SceneFlow {

// What preloading starts outside the framework (analytics, ads, social and
// backend services), in the order GameStateService calls them.
class IPreloadSteps {
public:
    virtual ~IPreloadSteps() = default;
    // The start-of-session event, not sent at once.
    virtual void SendStartSessionEvent() = 0;
    virtual void InitializeAds() = 0;
    virtual void InitializeSocialServices() = 0;
    virtual void InitializeBackendAccess() = 0;
};

}  // namespace SceneFlow
