#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "screens/settings/SettingsPorts.h"
#include "ui/popups/BasePopup.h"

namespace engine::di {
class SignalBus;
}
namespace Session {
class IAppAudio;
}
class IUiSound;

// The settings: the player's id, the sound and notification switches, the
// game services, and the way to the language, the statistics and support.
class SettingsPopup : public BasePopup {
public:
    static constexpr const char* LeaderboardId = "leaderboard_technologies_opened";
    static constexpr const char* LoginFromSettingsPref = "LOGIN_FROM_SETTINGS";

    engine::Handle<engine::Text> DeviceId;
    engine::Handle<engine::Image> loginLogoutButton;
    engine::Handle<engine::Text> loginLogoutButtonText;
    engine::Color emptyColor{1, 1, 1, 1};
    engine::Handle<engine::GameObject> _cheatButton;
    engine::Handle<engine::Text> userSignInStatus;
    engine::Handle<engine::Image> _gpgButtonImage;
    engine::Color _colorDisabled{0.6f, 0.23f, 0.18f, 1};
    engine::Color _colorEnabled{0.24f, 0.48f, 0.18f, 1};
    engine::Handle<engine::Toggle> _audioToggle;
    engine::Handle<engine::Toggle> _pushNotificationToggle;
    engine::Handle<engine::GameObject> _newSupportAnswerNotification;
    engine::Handle<engine::Text> _iconsCredit;
    // Where the forums button leads; only http and https addresses are opened.
    std::string forumAddress;

    engine::Handle<engine::Button> _closeButton, _loginButton, _gameServicesButton, _leaderboardButton, _statsButton,
        _languageButton, _supportButton, _forumsButton, _enterCodeButton, _copyIdButton;

    void Construct(engine::di::SignalBus& signalBus, std::vector<Settings::ISettingsProfile*> profile,
                   std::vector<Settings::ISettingsAccount*> account, std::vector<Settings::ISupportDeskAnswers*> support,
                   std::vector<Session::IAppAudio*> audio, std::vector<IUiSound*> sound);

    void OnCloseClick();
    void OnLoginClick();
    void OnGameCenterClick();
    void OnSupportClick();
    void OnForumsClick();
    void OnLanguageClick();
    void OnEnterCodeClick();
    void OnCopyIDClick();
    void OnLeaderboardClick();
    void OnStatsClick();
    void OnCheatClicked();
    void OnAudioToggle(bool on);
    void OnPushNotificationsToggle(bool on);
    void CheckUserSignInStatus();
    void CheckServerConnect() { CheckUserSignInStatus(); }
    void OnSuccessGoogleSignIn();
    void SetLoginButtonColor();
    void OnUserPictureRecieved() { SetLoginButtonColor(); }

    static void Describe(engine::reflect::TypeBuilder<SettingsPopup>& type);

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaySound();
    void SignIn(std::function<void()> then);

    engine::di::SignalBus* signalBus = nullptr;
    Settings::ISettingsProfile* profile = nullptr;
    Settings::ISettingsAccount* account = nullptr;
    Settings::ISupportDeskAnswers* support = nullptr;
    Session::IAppAudio* audio = nullptr;
    IUiSound* sound = nullptr;
    engine::UiEvent<bool>::Id audioListener = 0, pushListener = 0;
    uint64_t supportListener = 0;
    // The localized texts follow a language picked while the popup is open.
    engine::di::ScopedSignalSubscription languageSubscription;
    void LocalizeTexts();
    // Answers that arrive after the popup is gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The device id as the settings show it: its short non-reversible tag.
std::string ShownDeviceId(const std::string& deviceId);
