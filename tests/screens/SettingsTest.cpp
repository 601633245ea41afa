/*
 * Taps through the settings popup and the language picker and checks what reaches the profile, the
 * account, the audio and the localization table. The fixture binds its three fakes into the
 * container by instance, so a test can change a fake between openings and the popup sees the
 * change. Popups are opened either directly or by tapping a button, then given a frame or two
 * before their labels and toggles are read. Signals are counted through subscriptions held in
 * local variables for the length of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/crypto/Hash.h"
#include "engine/ui/ScrollRect.h"
#include "framework/session/IAppAudio.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/LocalizationSignals.h"
#include "screens/settings/SelectLanguagePopup.h"
#include "screens/settings/SettingsCommands.h"
#include "screens/settings/SettingsPopup.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

// The two flags start in opposite states, so a popup that showed a fixed value instead of the
// stored one would get one of its toggles wrong.
class FakeProfile final : public Settings::ISettingsProfile {
public:
    bool AudioActive() const override { return audio; }
    void SetAudioActive(bool on) override { audio = on; }
    bool PushActive() const override { return push; }
    void SetPushActive(bool on) override { push = on; }
    bool audio = false;
    bool push = true;
};

class FakeAccount final : public Settings::ISettingsAccount {
public:
    std::string DeviceId() const override { return "device-1234-secret"; }
    bool SignedIn() const override { return signedIn; }
    std::string RemoteProgressSaveDate() const override { return {}; }
    // Answers before returning, and sets the new state first, so the callback already sees whether
    // the sign-in worked. A failed sign-in answers as well and leaves the account signed out.
    void LogIn(Answered answered) override {
        ++logIns;
        signedIn = signInWorks;
        answered();
    }
    void CheckRemoteProgress() override { ++remoteChecks; }
    void OpenAddress(const std::string& address) override { opened.push_back(address); }
    bool signedIn = false;
    bool signInWorks = false;
    int logIns = 0;
    int remoteChecks = 0;
    std::vector<std::string> opened;
};

class RecordingAudio final : public Session::IAppAudio {
public:
    // Keeps every volume in order, so a test can tell a missing or repeated call from a correct
    // final value.
    void SetMasterVolume(float volume) override { volumes.push_back(volume); }
    std::vector<float> volumes;
};

class SettingsTest : public MainScreenTest {
protected:
    void BindMore() override {
        KeepSettingsClassesLinked();
        container.Bind<Settings::ISettingsProfile>().FromInstance(profile);
        container.Bind<Settings::ISettingsAccount>().FromInstance(account);
        container.Bind<Session::IAppAudio>().FromInstance(audio);
    }

    // Gives null when the popup shown is not of the expected type; the frame lets it update before
    // it is read.
    SettingsPopup* OpenSettings() {
        auto* popup = dynamic_cast<SettingsPopup*>(popups->Show("SettingsPopup"));
        Frame();
        return popup;
    }
    SelectLanguagePopup* OpenLanguages() {
        auto* popup = dynamic_cast<SelectLanguagePopup*>(popups->Show("SelectLanguagePopup"));
        Frames(2);
        return popup;
    }
    // A second language, and a third that shares its name.
    void AddLanguages() {
        // The description marks a row as a language to offer: the "language_" rows carry
        // "Languages", while ordinary texts leave it empty.
        auto row = [](const std::string& id, const std::string& language, const std::string& text,
                      const std::string& description = {}) {
            auto item = std::make_shared<Localization>();
            item->Id = id;
            item->Language = language;
            item->Text = text;
            item->DebugDescription = description;
            LocalizationKeeper::Instance().Add(item);
        };
        // Both rows read "Deutsch", so a picker that looked a language up by its shown name could
        // not tell "de" from "ch".
        row("language_de", "de", "Deutsch", "Languages");
        row("language_ch", "ch", "Deutsch", "Languages");
        // The language code is part of each text, so a label such as "Gut-ch" proves which
        // language supplied it.
        for (const char* language : {"de", "ch"}) {
            row("Okay_loc", language, std::string("Gut-") + language);
            row("language_info_title", language, std::string("Sprache-") + language);
        }
    }
    engine::di::SignalBus& Bus() { return container.Resolve<engine::di::SignalBus>(); }

    FakeProfile profile;
    FakeAccount account;
    RecordingAudio audio;
};

}  // namespace

// The stored switches show as they are without touching the volume; each tap
// then moves the listener volume and the stored flag together.
TEST_F(SettingsTest, SoundSwitchShowsTheStoredFlagAndDrivesVolumeAndFlagTogether) {
    SettingsPopup* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    engine::Toggle* sound = settings->_audioToggle.Get();
    engine::Toggle* push = settings->_pushNotificationToggle.Get();
    ASSERT_TRUE(sound && push);
    EXPECT_FALSE(sound->IsOn());
    EXPECT_TRUE(push->IsOn());
    // Putting a toggle into its stored state must not count as a tap, or merely opening the
    // settings would change the volume.
    EXPECT_TRUE(audio.volumes.empty());
    EXPECT_FALSE(profile.audio);

    // The local toggle hides the fixture member of the same name, so the click-sound counter has
    // to be reached through this.
    const int clicks = this->sound.plays;
    Tap(sound->GetGameObject());
    EXPECT_TRUE(profile.audio);
    EXPECT_EQ(audio.volumes, std::vector<float>({1.0f}));
    EXPECT_GT(this->sound.plays, clicks);
    Tap(sound->GetGameObject());
    EXPECT_FALSE(profile.audio);
    EXPECT_EQ(audio.volumes, std::vector<float>({1.0f, 0.0f}));

    Tap(push->GetGameObject());
    EXPECT_FALSE(profile.push);
    // Still the two volumes from the sound taps: the push switch leaves the audio alone.
    EXPECT_EQ(audio.volumes.size(), 2u);

    // Reopened, it shows what was stored, and a hidden popup's toggles no longer write.
    settings->Close();
    Frame();
    // Written straight into the profile while the popup is closed. The sound toggle was last left
    // off, so showing it on now proves the flag is read again at opening.
    profile.audio = true;
    SettingsPopup* again = OpenSettings();
    EXPECT_TRUE(again->_audioToggle.Get()->IsOn());
    EXPECT_FALSE(again->_pushNotificationToggle.Get()->IsOn());
    EXPECT_EQ(audio.volumes.size(), 2u);
}

// The id logs the player in: only its short tag shows.
TEST_F(SettingsTest, ShowsTheDeviceIdTagNeverTheIdAndHidesTheCheatButton) {
    SettingsPopup* settings = OpenSettings();
    const std::string shown = settings->DeviceId.Get()->GetText();
    EXPECT_EQ(shown, "id: " + engine::Hash::Short("device-1234-secret"));
    // "secret" is part of the fake's device id, so finding it on the label would mean the raw id
    // had leaked into view.
    EXPECT_EQ(shown.find("secret"), std::string::npos);
    EXPECT_FALSE(settings->_cheatButton.Get()->ActiveSelf());
    EXPECT_EQ(settings->userSignInStatus.Get()->GetText(), "Social services are disabled");
    EXPECT_EQ(settings->_iconsCredit.Get()->GetText(), LocalizationKeeper::Instance().Localize("icons_credit_loc"));
    // The comparison above would also hold if both sides were just the row id; this rules out a
    // missing text.
    EXPECT_NE(settings->_iconsCredit.Get()->GetText(), "icons_credit_loc");
}

// Signed out, the leaderboard signs in first and asks for the board even when
// the sign-in fails; signed in, it asks at once.
TEST_F(SettingsTest, LeaderboardSignsInFirstWhenSignedOutWhateverTheAnswer) {
    // The first two fields set the account up; the other two are the expected number of sign-ins
    // and the status text after the tap.
    struct Case {
        bool signedIn, signInWorks;
        int logIns;
        const char* status;
    };
    std::vector<std::string> boards;
    // The handler writes into boards, which is declared first and therefore outlives the
    // subscription when the locals are destroyed in reverse order.
    auto subscription = Bus().Subscribe<GameSignals::ShowLeaderboard>(
        [&](const GameSignals::ShowLeaderboard& s) { boards.push_back(s.Id); });
    for (const Case& c : {Case{false, false, 1, "Social services are disabled"},
                          Case{false, true, 1, "Social services are enabled"},
                          Case{true, true, 0, "Social services are enabled"}}) {
        SCOPED_TRACE(testing::Message() << c.signedIn << c.signInWorks);
        // Set before the popup opens, so each case starts from its own account state. The sign-in
        // count and the boards are cleared too, which makes the expectations per case rather than
        // running totals.
        account.signedIn = c.signedIn;
        account.signInWorks = c.signInWorks;
        account.logIns = 0;
        boards.clear();
        SettingsPopup* settings = OpenSettings();
        Tap(settings->_leaderboardButton.Get()->GetGameObject());
        EXPECT_EQ(account.logIns, c.logIns);
        EXPECT_EQ(boards, std::vector<std::string>({"leaderboard_technologies_opened"}));
        EXPECT_EQ(settings->userSignInStatus.Get()->GetText(), c.status);
        // Closed at the end of each round, so the next case opens the popup afresh with its own
        // state.
        settings->Close();
        Frame();
    }
}

TEST_F(SettingsTest, ForumsOpenOnlyAWebAddress) {
    SettingsPopup* settings = OpenSettings();
    // An empty address, a file path and a script are refused; of the four only the https one may
    // reach the account. The address is set on the popup each time because the click handler takes
    // no argument.
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)", "https://forum.example/brambleholt"}) {
        settings->forumAddress = address;
        settings->OnForumsClick();
    }
    EXPECT_EQ(account.opened, std::vector<std::string>({"https://forum.example/brambleholt"}));
    EXPECT_TRUE(Logged("SettingsWindow.OnForumsClick does not implemented"));
}

// The language button opens the picker: one entry per language row, the
// current one centred; a scroll that stops between entries glides onto the
// nearest, and OK applies the language of that entry's own row, even when
// another row shares its name.
TEST_F(SettingsTest, LanguagePickerSnapsAndAppliesTheLanguageOfThePickedRow) {
    // Added before the popup opens so that its entries include them; they follow the table's own
    // "en" and "fr", which makes "ch" index 3.
    AddLanguages();
    SettingsPopup* settings = OpenSettings();
    Tap(settings->_languageButton.Get()->GetGameObject());
    Frames(2);
    auto* picker = root->GetComponentInChildren<SelectLanguagePopup>(true);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->EntryLanguages(), std::vector<std::string>({"en", "fr", "de", "ch"}));
    engine::ScrollSnapPicker* snap = picker->languagesRect.Get();
    EXPECT_EQ(snap->EntryCount(), 4);
    EXPECT_EQ(snap->SelectedIndex(), 0);

    // Dragged most of the way to the last entry and let go.
    const auto centre = [](engine::RectTransform& r) { return r.WorldRect().Center(); };
    engine::RectTransform& view = *engine::RectTransform::Of(snap->GetGameObject());
    const engine::Vector2 start = centre(view);
    // The pointer's travel is the vector from the last entry's centre to the view's, cut to 0.8:
    // an entry 300 units away gives a drag of 240. The drag itself stops short, and the remaining
    // distance is left to the movement after release.
    const engine::Vector2 way = (centre(view) - centre(*snap->Entry(3))) * 0.8f;
    events.Process();
    events.PointerDown(start);
    loop.RunFrame();
    // Ten equal moves, each with its own frame, make a steady drag instead of a single jump. The
    // tenth lands on start + way, exactly where the pointer is then released.
    for (int step = 1; step <= 10; ++step) {
        events.Process();
        events.PointerMove(start + way * (step / 10.0f));
        loop.RunFrame();
    }
    events.Process();
    events.PointerUp(start + way);
    loop.RunFrame();
    // Long enough for the glide to finish; the next check confirms it has, because the index and
    // position are only meaningful at rest.
    Frames(180);
    EXPECT_FALSE(snap->IsSnapping());
    EXPECT_EQ(snap->SelectedIndex(), 3);
    EXPECT_NEAR(centre(*snap->Entry(3)).y, centre(view).y, 0.5f);

    int changes = 0;
    // Subscribed after the scrolling, so the count covers the OK tap alone.
    auto subscription = Bus().Subscribe<LocalizationSignals::LanguageChanged>([&] { ++changes; });
    Tap(picker->_okayButton.Get()->GetGameObject());
    // "de" comes earlier in the list under the same name, so a lookup by name would have been able
    // to stop there.
    EXPECT_EQ(LocalizationKeeper::Instance().GetCurrentLanguage(), "ch");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(picker->IsClosed());

    // The texts that follow are in the new language, and it opens centred on it.
    SelectLanguagePopup* again = OpenLanguages();
    EXPECT_EQ(again->okayButtonText.Get()->GetText(), "Gut-ch");
    EXPECT_EQ(again->titlePanel.Get()->GetText(), "Sprache-ch");
    EXPECT_EQ(again->languagesRect.Get()->SelectedIndex(), 3);
}

TEST_F(SettingsTest, BackLeavesTheLanguageAsItWas) {
    AddLanguages();
    SelectLanguagePopup* picker = OpenLanguages();
    // Moves the selection to "fr" first; without that, an unchanged language would prove nothing
    // about the back button.
    picker->languagesRect.Get()->SetSelectedIndex(1);
    int changes = 0;
    auto subscription = Bus().Subscribe<LocalizationSignals::LanguageChanged>([&] { ++changes; });
    Tap(picker->_backButton.Get()->GetGameObject());
    EXPECT_EQ(LocalizationKeeper::Instance().GetCurrentLanguage(), "en");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(picker->IsClosed());
}

namespace {

// Collects the texts a player could see: a label whose own object is active but which sits under a
// hidden parent is left out.
std::vector<std::string> ShownTexts(const engine::GameObject& root) {
    std::vector<std::string> texts;
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>())
        if (text->GetGameObject().ActiveInHierarchy()) texts.push_back(text->GetText());
    return texts;
}

// Compares whole labels, so "House" is not found in a label reading "House 2".
bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// With the shipped table: French picked in the settings re-localizes the open
// settings at once, and the windows opened next are in French.
TEST_F(SettingsTest, FrenchPickedInTheSettingsShowsTheScreensInFrench) {
    host->ShowWindow("BuildingsWindow");
    Frames(3);
    // Stops here if the screen is not in English, since the French checks at the end would then
    // not show a change.
    ASSERT_TRUE(Shows(ShownTexts(*root), "House"));  // English to begin with
    SettingsPopup* settings = OpenSettings();
    ASSERT_EQ(settings->_iconsCredit.Get()->GetText(), LocalizationKeeper::Instance().Localize("icons_credit_loc"));

    Tap(settings->_languageButton.Get()->GetGameObject());
    Frames(2);
    auto* picker = root->GetComponentInChildren<SelectLanguagePopup>(true);
    ASSERT_NE(picker, nullptr);
    const std::vector<std::string>& languages = picker->EntryLanguages();
    // This test does not call AddLanguages, so only the table's own two languages appear and index
    // 1 is French.
    ASSERT_EQ(languages, std::vector<std::string>({"en", "fr"}));
    picker->languagesRect.Get()->SetSelectedIndex(1);
    Tap(picker->_okayButton.Get()->GetGameObject());
    Frames(2);

    EXPECT_EQ(LocalizationKeeper::Instance().GetCurrentLanguage(), "fr");
    // Spelled out rather than looked up, so a French row that is missing or falls back to English
    // fails here. The popup has stayed open since before the change.
    EXPECT_EQ(settings->_iconsCredit.Get()->GetText(),
              "Icônes de Lorc, Delapouite et des contributeurs de game-icons, sous licence CC BY 3.0.");
    settings->Close();
    host->ShowWindow("JobsWindow");
    Frames(3);
    const std::vector<std::string> shown = ShownTexts(*root);
    EXPECT_TRUE(Shows(shown, "Cueilleur"));
    // Checked together with the French word, so a screen showing both languages does not pass.
    EXPECT_FALSE(Shows(shown, "Gatherer"));
}
