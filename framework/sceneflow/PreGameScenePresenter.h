#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/ISocialNetworkLogin.h"
#include "framework/config/DebugSettings.h"

namespace View::Presenters {

// The pre-game scene: puts up the login prompt and chooses the road, the
// intro for a first run, preloading for a player who has played before.
class PreGameScenePresenter final : public engine::Component {
public:
    static constexpr const char* FirstLaunchKey = "First Launch";
    static constexpr double WaitSeconds = 2.0;

    // The debug settings and the social network's login may be absent.
    void Construct(engine::di::SignalBus& signalBus, std::vector<Data::DebugSettings*> debugSettings,
                   std::vector<engine::sdk::ISocialNetworkLogin*> socialLogin = {});
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void AnonymousLogin();
    void ShowAuthPopUp();
    void Login();
    void LoginCallback(bool success);
    void ShowWarningPopUp();
    void CloseWarningPopUp();
    void AppTrackingTransparencyRequest();

    // Set up with the scene.
    engine::Handle<engine::GameObject> _warningPopUp;
    engine::Handle<engine::GameObject> _authPopUpPresenter;

private:
    engine::di::SignalBus* _signalBus = nullptr;
    const Data::DebugSettings* _debugSettings = nullptr;
    engine::sdk::ISocialNetworkLogin* _socialLogin = nullptr;
    engine::di::ScopedSignalSubscription skipAuth;
    bool _forceSuccess = false;
};

}  // namespace View::Presenters
