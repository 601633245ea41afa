/*
 * Chooses the road out of the pre-game scene and stores a guest choice when the prompt is
 * declined. Construct takes the services and runs StartGame, which listens for SkipAuth and shows
 * the prompt. Start fires the preloading or the intro request according to a stored preference,
 * without waiting for an answer to the prompt.
 */
#include "framework/sceneflow/PreGameScenePresenter.h"

#include "engine/core/Handle.h"
#include "engine/sdk/ISocialNetworkLogin.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/DebugSettings.h"
#include "framework/sceneflow/LoginChoice.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/ViewSignals.h"

namespace View::Presenters {

void PreGameScenePresenter::Construct(engine::di::SignalBus& signalBus, std::vector<Data::DebugSettings*> debugSettings,
                                      std::vector<engine::sdk::ISocialNetworkLogin*> socialLogin) {
    _signalBus = &signalBus;
    // An empty list gives null, and of several entries only the first is used.
    _debugSettings = debugSettings.empty() ? nullptr : debugSettings.front();
    _socialLogin = socialLogin.empty() ? nullptr : socialLogin.front();
    // Comes last because StartGame uses the bus and the debug settings set above.
    StartGame();
}

void PreGameScenePresenter::StartGame() {
    // With debug settings enabled the guest choice is stored at once, yet the prompt is still
    // shown.
    if (_debugSettings && _debugSettings->Enabled()) AnonymousLogin();
    // The assignment replaces any earlier subscription, so a second StartGame, as from
    // AppTrackingTransparencyRequest, leaves one listener.
    skipAuth = engine::di::ScopedSignalSubscription(
        _signalBus->Subscribe<Signals::ViewSignals::SkipAuth>([this] { AnonymousLogin(); }));
    ShowAuthPopUp();
}

void PreGameScenePresenter::Start() {
    if (!_signalBus) return;
    // Only the exact text "TRUE" leads to preloading; a missing key or any other value leads to
    // the intro.
    if (engine::PlayerPrefs::HasKey(FirstLaunchKey) && engine::PlayerPrefs::GetString(FirstLaunchKey) == "TRUE")
        _signalBus->Fire(Signals::LevelSignals::PreloadingRequestSignal{});
    else
        _signalBus->Fire(Signals::LevelSignals::LoadIntroRequestSignal{});
}

void PreGameScenePresenter::OnDestroy() { skipAuth = {}; }

void PreGameScenePresenter::AnonymousLogin() { SceneFlow::LoginChoice::SetAnonymousState(); }

void PreGameScenePresenter::ShowAuthPopUp() {
    if (_authPopUpPresenter) _authPopUpPresenter->SetActive(true);
}

void PreGameScenePresenter::Login() {
    // Without a social login the attempt ends at once, through the same callback with false.
    if (!_socialLogin) {
        LoginCallback(false);
        return;
    }
    // The answer may come after the scene is gone.
    engine::Handle<PreGameScenePresenter> self(this);
    _socialLogin->LogIn([self](bool success) {
        if (self) self->LoginCallback(success);
    });
}

void PreGameScenePresenter::LoginCallback(bool /*success*/) { _forceSuccess = false; }

void PreGameScenePresenter::ShowWarningPopUp() {
    SceneFlow::LoginChoice::Clear();
    if (_warningPopUp) _warningPopUp->SetActive(true);
}

void PreGameScenePresenter::CloseWarningPopUp() {
    if (_warningPopUp) _warningPopUp->SetActive(false);
}

void PreGameScenePresenter::AppTrackingTransparencyRequest() { StartGame(); }

}  // namespace View::Presenters
