/*
 * Shows the player's settings and passes every change on to services that are each optional, so a
 * missing one only leaves its own part idle. Construct stores the services, OnCreated wires the
 * buttons once, and OnEnable refills the view and attaches the toggle and language listeners that
 * OnDisable takes off again. Sign-in is asynchronous: SignIn wraps the continuation so that it
 * runs only while the popup exists, and the callers then refresh the status and go on. The shared
 * alive flag, cleared in OnDestroy, guards both that answer and the unread-mail listener.
 */
#include "screens/settings/SettingsPopup.h"

#include <fmt/format.h>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/crypto/Hash.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/session/IAppAudio.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/signals/ViewSignals.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/IUiSound.h"
#include "ui/topbar/TopBar.h"

namespace {

// Each service arrives as a list that may be empty. The first entry is used and any others are
// ignored; an empty list gives null, which is why the uses below test their pointer.
template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

// A handle that resolves to nothing is skipped, so a layout may leave a button out.
void OnClick(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) b->OnClick.AddListener(std::move(action));
}

bool IsWebAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

std::string ShownDeviceId(const std::string& deviceId) { return "id: " + engine::Hash::Short(deviceId); }

// Has to run before OnCreated, which looks at support just once to decide whether to listen for
// unread answers.
void SettingsPopup::Construct(engine::di::SignalBus& bus, std::vector<Settings::ISettingsProfile*> profiles,
                              std::vector<Settings::ISettingsAccount*> accounts,
                              std::vector<Settings::ISupportDeskAnswers*> supports,
                              std::vector<Session::IAppAudio*> audios, std::vector<IUiSound*> sounds) {
    signalBus = &bus;
    profile = FirstOf(profiles);
    account = FirstOf(accounts);
    support = FirstOf(supports);
    audio = FirstOf(audios);
    sound = FirstOf(sounds);
}

void SettingsPopup::OnCreated() {
    BasePopup::OnCreated();
    OnClick(_closeButton, [this] { OnCloseClick(); });
    OnClick(_loginButton, [this] { OnLoginClick(); });
    OnClick(_gameServicesButton, [this] { OnGameCenterClick(); });
    OnClick(_leaderboardButton, [this] { OnLeaderboardClick(); });
    OnClick(_statsButton, [this] { OnStatsClick(); });
    OnClick(_languageButton, [this] { OnLanguageClick(); });
    OnClick(_supportButton, [this] { OnSupportClick(); });
    OnClick(_forumsButton, [this] { OnForumsClick(); });
    OnClick(_enterCodeButton, [this] { OnEnterCodeClick(); });
    OnClick(_copyIdButton, [this] { OnCopyIDClick(); });
    if (support) {
        // The lambda holds its own copy of the shared pointer, so the flag can still be read after
        // the popup is destroyed. It must be tested before anything reached through this, such as
        // the notification handle.
        supportListener = support->AddUnreadListener([this, alive = alive](bool unread) {
            if (!*alive) return;
            if (engine::GameObject* mark = _newSupportAnswerNotification.Get()) mark->SetActive(unread);
        });
    }
}

// Runs at each showing, so whatever changed while the popup was hidden is read afresh. Everything
// subscribed here needs its counterpart in OnDisable, or a second showing would handle each event
// twice.
void SettingsPopup::OnEnable() {
    BasePopup::OnEnable();
    // The id logs the player in: show only its tag.
    if (engine::Text* id = DeviceId.Get()) id->SetText(ShownDeviceId(account ? account->DeviceId() : std::string()));
    SetLoginButtonColor();
    if (engine::Text* label = loginLogoutButtonText.Get()) label->SetText("Login");
    // The button is hidden on every showing, whatever state the template gave it.
    if (engine::GameObject* cheat = _cheatButton.Get()) cheat->SetActive(false);
    LocalizeTexts();
    if (signalBus)
        languageSubscription = engine::di::ScopedSignalSubscription(
            signalBus->Subscribe<LocalizationSignals::LanguageChanged>([this] { LocalizeTexts(); }));
    CheckUserSignInStatus();
    // Set first, listen after: showing the stored state must not mute or unmute anything.
    if (engine::Toggle* toggle = _audioToggle.Get()) {
        // Without a profile the switch shows off. The listener id is kept because OnDisable needs
        // it to remove exactly this listener.
        toggle->SetIsOnWithoutNotify(profile && profile->AudioActive());
        audioListener = toggle->OnValueChanged.AddListener([this](bool on) { OnAudioToggle(on); });
    }
    if (engine::Toggle* toggle = _pushNotificationToggle.Get()) {
        toggle->SetIsOnWithoutNotify(profile && profile->PushActive());
        pushListener = toggle->OnValueChanged.AddListener([this](bool on) { OnPushNotificationsToggle(on); });
    }
}

// Called directly by OnEnable and again on each LanguageChanged. A text that should follow the
// language while the popup is open belongs here, not in OnEnable.
void SettingsPopup::LocalizeTexts() {
    if (engine::Text* credit = _iconsCredit.Get()) credit->SetText(LocalizationKeeper::Instance().Localize("icons_credit_loc"));
}

void SettingsPopup::OnDisable() {
    // Assigning an empty subscription releases the one held, so a hidden popup no longer reacts to
    // language changes; OnEnable calls LocalizeTexts itself and catches up.
    languageSubscription = {};
    if (engine::Toggle* toggle = _audioToggle.Get()) toggle->OnValueChanged.RemoveListener(audioListener);
    if (engine::Toggle* toggle = _pushNotificationToggle.Get()) toggle->OnValueChanged.RemoveListener(pushListener);
    audioListener = pushListener = 0;
}

void SettingsPopup::OnDestroy() {
    *alive = false;
    // The flag is already false here, so an answer that comes in during or after the removal
    // returns at once. An id of 0 means that no listener was added.
    if (support && supportListener) support->RemoveUnreadListener(supportListener);
    supportListener = 0;
    BasePopup::OnDestroy();
}

void SettingsPopup::PlaySound() {
    if (sound) sound->PlayDefaultSound();
}

// Redraws the status from what the account reports now and keeps no copy of it, so it can be
// called at any time; a missing account counts as signed out.
void SettingsPopup::CheckUserSignInStatus() {
    const bool signedIn = account && account->SignedIn();
    engine::Debug::Log(fmt::format("CheckUserSignInStatus. Authorized={}, RemoteProgressSaveDate={}",
                                   signedIn ? "True" : "False", account ? account->RemoteProgressSaveDate() : ""));
    if (engine::Text* status = userSignInStatus.Get()) {
        status->SetText(signedIn ? "Social services are enabled" : "Social services are disabled");
        status->SetColor(signedIn ? _colorEnabled : _colorDisabled);
    }
    // The image keeps its own colours and only its opacity changes: full when signed in, half when
    // not.
    if (engine::Image* image = _gpgButtonImage.Get()) image->SetColor(engine::Color{1, 1, 1, signedIn ? 1.0f : 0.5f});
}

void SettingsPopup::SetLoginButtonColor() {
    if (engine::Image* image = loginLogoutButton.Get()) image->SetColor(emptyColor);
}

// Reached only by a change of the toggle, since OnEnable sets the stored state without notifying.
// The volume takes effect at once, while the profile keeps the switch for the next showing.
void SettingsPopup::OnAudioToggle(bool on) {
    PlaySound();
    if (audio) audio->SetMasterVolume(on ? 1.0f : 0.0f);
    if (profile) profile->SetAudioActive(on);
}

void SettingsPopup::OnPushNotificationsToggle(bool on) {
    PlaySound();
    if (profile) profile->SetPushActive(on);
}

void SettingsPopup::OnCloseClick() { Close(); }

void SettingsPopup::OnLoginClick() { PlaySound(); }

// Runs then after the account has answered, or immediately, inside this call, when there is no
// account. Callers must therefore be ready for both orders and should leave nothing that then
// depends on until after the call.
void SettingsPopup::SignIn(std::function<void()> then) {
    engine::Debug::Log("Authorize");
    if (!account) {
        then();
        return;
    }
    // A failed sign-in is answered like a good one: the status then shows the real state.
    account->LogIn([alive = alive, then = std::move(then)] {
        if (*alive) then();
    });
}

// A player who is already signed in gets only the click sound; the login is not started a second
// time.
void SettingsPopup::OnGameCenterClick() {
    PlaySound();
    if (account && account->SignedIn()) return;
    SignIn([this] { OnSuccessGoogleSignIn(); });
}

void SettingsPopup::OnSuccessGoogleSignIn() {
    CheckUserSignInStatus();
    // A stored value of 1 skips the check of the server's progress; any other value lets it run,
    // provided there is an account.
    if (engine::PlayerPrefs::GetInt(LoginFromSettingsPref) != 1 && account) account->CheckRemoteProgress();
}

void SettingsPopup::OnLeaderboardClick() {
    PlaySound();
    // Captures this without a guard of its own. That holds because it runs either directly within
    // the click or inside the continuation that SignIn drops once the popup is gone.
    auto show = [this] {
        if (signalBus) signalBus->Fire(GameSignals::ShowLeaderboard(LeaderboardId));
    };
    if (account && account->SignedIn()) {
        PlaySound();
        show();
        return;
    }
    // LogIn answers after a failed attempt too, so the leaderboard signal goes out in both cases,
    // after the status has been refreshed.
    SignIn([this, show] {
        OnSuccessGoogleSignIn();
        PlaySound();
        show();
    });
}

void SettingsPopup::OnSupportClick() {
    PlaySound();
    if (signalBus) signalBus->Fire(Signals::ViewSignals::OpenZendeskSupportRequest{});
}

void SettingsPopup::OnLanguageClick() {
    PlaySound();
    PopupsController* popups = engine::FindObjectOfType<PopupsController>();
    // Show may give null, and then nothing is moved. The picker is placed under the parent of this
    // popup, making the two siblings in the same layer.
    BasePopup* picker = popups ? popups->Show("SelectLanguagePopup") : nullptr;
    // The settings fill the full-screen layer, above the ordinary popups: the picker goes on top of them.
    if (picker && GetGameObject().Parent()) picker->GetGameObject().SetParent(GetGameObject().Parent());
}

void SettingsPopup::OnStatsClick() {
    ShowQuestStatistics();
    PlaySound();
}

void SettingsPopup::OnForumsClick() {
    PlaySound();
    if (account && IsWebAddress(forumAddress)) account->OpenAddress(forumAddress);
    engine::Debug::LogError("SettingsWindow.OnForumsClick does not implemented");
}

void SettingsPopup::OnEnterCodeClick() {
    PlaySound();
    engine::Debug::LogError("SettingsWindow.OnEnterCodeClick does not implemented");
}

void SettingsPopup::OnCopyIDClick() {
    PlaySound();
    engine::Debug::LogError("SettingsWindow.OnCopyIDClick does not implemented");
}

// Without the developer-tools define the popup lookup is not compiled in, and a tap only plays the
// sound.
void SettingsPopup::OnCheatClicked() {
    PlaySound();
#if defined(BRAMBLEHOLT_DEV_TOOLS)
    if (PopupsController* popups = engine::FindObjectOfType<PopupsController>()) popups->Show("CheatPopup");
#endif
}

// The strings are the names under which reflection finds the fields, so renaming a member must not
// change its string by accident. Services, listener ids and the alive flag are left out because
// they are runtime state set by Construct and the lifecycle methods.
void SettingsPopup::Describe(engine::reflect::TypeBuilder<SettingsPopup>& type) {
    type.Base<BasePopup>()
        .Field("DeviceId", &SettingsPopup::DeviceId)
        .Field("loginLogoutButton", &SettingsPopup::loginLogoutButton)
        .Field("loginLogoutButtonText", &SettingsPopup::loginLogoutButtonText)
        .Field("emptyColor", &SettingsPopup::emptyColor)
        .Field("_cheatButton", &SettingsPopup::_cheatButton)
        .Field("userSignInStatus", &SettingsPopup::userSignInStatus)
        .Field("_gpgButtonImage", &SettingsPopup::_gpgButtonImage)
        .Field("_colorDisabled", &SettingsPopup::_colorDisabled)
        .Field("_colorEnabled", &SettingsPopup::_colorEnabled)
        .Field("_audioToggle", &SettingsPopup::_audioToggle)
        .Field("_pushNotificationToggle", &SettingsPopup::_pushNotificationToggle)
        .Field("_newSupportAnswerNotification", &SettingsPopup::_newSupportAnswerNotification)
        .Field("_iconsCredit", &SettingsPopup::_iconsCredit)
        .Field("forumAddress", &SettingsPopup::forumAddress)
        .Field("_closeButton", &SettingsPopup::_closeButton)
        .Field("_loginButton", &SettingsPopup::_loginButton)
        .Field("_gameServicesButton", &SettingsPopup::_gameServicesButton)
        .Field("_leaderboardButton", &SettingsPopup::_leaderboardButton)
        .Field("_statsButton", &SettingsPopup::_statsButton)
        .Field("_languageButton", &SettingsPopup::_languageButton)
        .Field("_supportButton", &SettingsPopup::_supportButton)
        .Field("_forumsButton", &SettingsPopup::_forumsButton)
        .Field("_enterCodeButton", &SettingsPopup::_enterCodeButton)
        .Field("_copyIdButton", &SettingsPopup::_copyIdButton);
}

REGISTER_TEMPLATE_COMPONENT(SettingsPopup);
