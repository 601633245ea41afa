/*
 * Exercises the sign-in providers and the code that chooses between them: the dummy, device,
 * anonymous, Google, standalone and Apple services, ServerApi's Authorized and the pre-game panel.
 * A provider is given fakes for the platform and the achievements, LogIn is called with a
 * callback, and the test looks at when the answer comes and which user is then reported. Time or
 * frames are moved by hand where a provider does not answer within the call. LogLines records the
 * log, and several tests search it to make sure that tokens and player ids do not appear there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/sdk/FakePlatformGameServices.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/RegistryLoader.h"
#include "framework/sceneflow/LoginChoice.h"
#include "framework/services/IAchievementsHandler.h"
#include "engine/core/GameObject.h"
#include "engine/crypto/Hash.h"
#include "engine/sdk/IPlatformLocalPlayer.h"
#include "engine/ui/Button.h"
#include "persistence/network/AnonymousAuth.h"
#include "persistence/network/AppleSocialService.h"
#include "persistence/network/AuthController.h"
#include "persistence/network/PreGameScene.h"
#include "persistence/network/StandAloneSocialService.h"
#include "persistence/network/DeviceAuth.h"
#include "persistence/network/DummyAuth.h"
#include "persistence/network/DummyAuthSettings.h"
#include "persistence/network/GoogleSocialService.h"
#include "tests/persistence/network/NetworkTestSupport.h"

namespace network_test {
namespace {

namespace Auth = Services::Authentication;

// Counts how often a provider starts the achievements, which should follow a successful sign-in
// and not be repeated.
class FakeAchievements : public Auth::IAchievementsHandler {
public:
    void InitializeAchievements() override { ++Calls; }
    int Calls = 0;
};

// The signed-in player used throughout. Both credentials contain the word "secret", so one search
// of the log finds either of them.
engine::sdk::PlatformUser Player() {
    return {"g-player-81723", "Ada", "id-token-secret-value", "auth-code-secret-value"};
}

class SignInProvidersTest : public NetworkLayerTest {};

TEST_F(SignInProvidersTest, DummyTokenComesFromTheShippedSettingAndNeverTravels) {
    Config::DummyAuthSettings settings;
    // Reads the setting from the shipped configuration folder, so a change to that file can fail
    // the size and alphabet checks below.
    ASSERT_TRUE(Config::RegistryLoader(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/config").LoadInto(settings));
    const std::string token = settings.Token();
    ASSERT_EQ(token.size(), 102u);
    // The allowed characters are those of URL-safe Base64 without padding; npos means that no
    // other character occurs.
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);

    engine::sdk::FakePlatformGameServices platform;
    platform.User = Player();
    platform.SignInNow();
    Auth::DummyAuth dummy(bus, settings, &platform);
    EXPECT_EQ(dummy.Token(), token);
    LogLines log;
    std::optional<bool> answer;
    dummy.LogIn([&](bool ok) { answer = ok; });
    // The dummy answers after 3 s: still silent at 2.9 s, answered once another 0.1 s has passed.
    Advance(2.9);
    EXPECT_FALSE(answer.has_value());
    Advance(0.1);
    ASSERT_EQ(answer, true);
    ASSERT_TRUE(dummy.User().has_value());
    EXPECT_EQ(dummy.User()->TokenData.Type, Auth::TokenType::idToken);
    EXPECT_EQ(dummy.User()->TokenData.Token, "") << "the configured token is not handed on";
    // The name comes from the player signed in on the platform, not from the dummy's own settings.
    EXPECT_EQ(dummy.User()->Name, "Ada");
    // The token's place between the two colons is blank in the log line, matching the empty token
    // handed to the user.
    EXPECT_TRUE(log.Contains("idToken :  : Ada"));
    EXPECT_FALSE(log.Contains(token));
}

TEST_F(SignInProvidersTest, DeviceAndAnonymousUsers) {
    Auth::DeviceAuth device;
    ASSERT_TRUE(device.User().has_value());
    EXPECT_EQ(device.User()->Id, TestDeviceId);
    EXPECT_EQ(device.User()->Name, "anonymousByDevice");
    Auth::AnonymousAuth anonymous;
    EXPECT_EQ(anonymous.User()->Id, "0");
    EXPECT_EQ(anonymous.User()->Name, "anonymous");
    bool answered = false;
    // No time is advanced before the check, so the device provider has to answer inside LogIn.
    device.LogIn([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
}

TEST_F(SignInProvidersTest, PlatformSignInKeepsItsCredentialsOutOfTheLog) {
    FakeAchievements achievements;
    engine::sdk::FakePlatformGameServices platform;
    Auth::GoogleSocialService google(achievements, platform);
    // Initialize passes the configuration to the platform and activates it; the checks that follow
    // read both back from the fake.
    google.Initialize();
    EXPECT_TRUE(platform.Config().RequestServerAuthCode);
    EXPECT_TRUE(platform.Config().RequestIdToken);
    EXPECT_FALSE(platform.Config().ForceRefresh);
    EXPECT_TRUE(platform.Active);
#ifdef BRAMBLEHOLT_DEV_TOOLS
    EXPECT_TRUE(platform.DebugLogEnabled());
#else
    EXPECT_FALSE(platform.DebugLogEnabled()) << "the platform's debug log stays off in release builds";
#endif

    // Nobody signed in: the stand-in's default.
    LogLines log;
    std::optional<bool> answer;
    google.LogIn([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(log.Contains("Google Login() -> Error = not signed in"));
    // A refused sign-in must not start the achievements. The count of 1 further down therefore
    // belongs to the second attempt alone.
    EXPECT_EQ(achievements.Calls, 0);

    // Signed in, the platform has no code yet: another is asked for.
    platform.User = Player();
    // An empty code on a signed-in player makes the service request another one, and the fake then
    // supplies LaterServerAuthCode. The request count of 1 shows that it asks once.
    platform.User->ServerAuthCode = "";
    platform.LaterServerAuthCode = "auth-code-later-secret";
    google.LogIn([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, true);
    EXPECT_EQ(platform.CodeRequests, 1);
    EXPECT_EQ(google.ServerAuthCode(), "auth-code-later-secret");
    EXPECT_EQ(google.IdToken(), "id-token-secret-value");
    ASSERT_TRUE(google.User().has_value());
    EXPECT_EQ(google.User()->Id, "g-player-81723");
    EXPECT_EQ(achievements.Calls, 1);
    // Goes through the lines of the failed and the successful attempt alike. The player id is
    // searched for separately because it does not contain the word "secret".
    for (const auto& line : log.All()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("g-player-81723"), std::string::npos) << line;
    }
}

// Offline, the stored login choice decides and the platform is ignored; online, the platform's
// state decides and the choice is ignored.
TEST_F(SignInProvidersTest, AuthorizedFollowsTheChoiceOfflineAndThePlatformOnline) {
    engine::sdk::FakePlatformGameServices platform;
    platform.User = Player();
    Network::ServerApi::SetPlatformGameServices(&platform);
    Config::NetworkSettings settings;
    Network::ServerApi::Initialize(network, settings, bus);

    struct Case {
        bool offline;
        const char* choice;
        bool signedIn;
        bool authorized;
    };
    // The rows set the two sources against each other. Offline with "googleLogin" but nobody
    // signed in is authorized, while the same pair online is not. An empty choice offline counts
    // as not authorized even with a player signed in.
    for (const Case& c : {Case{true, "googleLogin", false, true}, Case{true, "guestLogin", true, false},
                          Case{true, "", true, false}, Case{false, "googleLogin", false, false},
                          Case{false, "", true, true}}) {
        SCOPED_TRACE(std::string(c.offline ? "offline " : "online ") + c.choice + (c.signedIn ? " signed in" : ""));
        // Initialize ran once before the loop, so Authorized has to notice the changed mode on the
        // settings object it was given.
        settings.SetOfflineMode(c.offline);
        engine::PlayerPrefs::SetString(SceneFlow::LoginChoice::Key, c.choice);
        if (c.signedIn)
            platform.SignInNow();
        else
            platform.SignOut();
        EXPECT_EQ(Network::ServerApi::Authorized(), c.authorized);
    }
    Network::ServerApi::SetAnonymousState();
    // The key is written out as it is stored, misspelling included. Correcting it in one place
    // would lose the choice already saved on a device.
    EXPECT_EQ(engine::PlayerPrefs::GetString("is_login_choise"), "guestLogin");
}


TEST_F(SignInProvidersTest, StandAloneSignsInAtOnceAndStartsTheAchievementsOnce) {
    FakeAchievements achievements;
    Auth::StandAloneSocialService standalone(achievements);
    EXPECT_EQ(standalone.AuthSystem(), Auth::AuthSystem::standalone);
    standalone.Initialize();
    // The second call must have no effect on the achievements, as the count of 1 shows.
    standalone.Initialize();
    EXPECT_EQ(achievements.Calls, 1) << "the container and the preloading both initialise";

    LogLines log;
    std::optional<bool> answer;
    standalone.LogIn([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, true) << "answered before LogIn returns";
    // Success does not bring a user here: callers must cope with a true answer and an empty User.
    EXPECT_FALSE(standalone.User().has_value());
    standalone.LogOut();
    EXPECT_TRUE(log.Contains("[StandAloneSocialService] -> Login() -> Success!"));
    EXPECT_TRUE(log.Contains("[StandAloneSocialService] -> Logout() -> Success!"));
}

// Three starting states of the local player are run through the same LogIn, each with a new player
// object, service and log.
TEST_F(SignInProvidersTest, AppleSignsInThroughItsGameCentreAndLogsNoPlayerId) {
    struct Case {
        const char* name;
        bool playerAvailable;
        bool alreadySignedIn;
        bool expected;
        int achievementStarts;
    };
    // Without a player the login fails and starts nothing. A fresh sign-in succeeds and starts the
    // achievements once. A player who was signed in beforehand also succeeds, but the achievements
    // are not started again.
    for (const Case& c : {Case{"no player", false, false, false, 0}, Case{"signs in", true, false, true, 1},
                          Case{"already signed in", true, true, true, 0}}) {
        SCOPED_TRACE(c.name);
        engine::sdk::LocalPlatformLocalPlayer centre;
        if (c.playerAvailable) centre.SetAvailablePlayer(engine::sdk::LocalPlatformLocalPlayer::Player{"G:1234567", "Ada"});
        if (c.alreadySignedIn) {
            // The earlier sign-in is finished, frame included, before the service is built, so the
            // service finds the player already authenticated.
            centre.Authenticate({});
            Frame();
        }
        FakeAchievements achievements;
        Auth::AppleSocialService apple(achievements, bus, centre);
        LogLines log;
        std::optional<bool> answer;
        apple.LogIn([&](bool ok) { answer = ok; });
        // Gives the platform a frame to deliver its result before the answer is read.
        Frame();
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(achievements.Calls, c.achievementStarts);
        EXPECT_FALSE(log.Contains("G:1234567"));
        // The success line is looked for only in the case that signs in anew; the already
        // signed-in case makes no claim about it.
        if (c.achievementStarts) EXPECT_TRUE(log.Contains("Login() -> Success"));
        if (!c.expected) EXPECT_TRUE(log.Contains("Login() -> Error = "));
        apple.LogOut();
        EXPECT_TRUE(log.Contains("LogOut() -> Not implemented for platform apple"));
    }
}


TEST_F(SignInProvidersTest, ThePreGamePanelStartsAsAGuestAndOnlyLogsTheSignInsAnswer) {
    engine::GameObject& panel = engine::GameObject::Create("PreGameScene");
    engine::GameObject& no = engine::GameObject::Create("No");
    engine::GameObject& yes = engine::GameObject::Create("Yes");
    engine::GameObject& popup = engine::GameObject::Create("ServerResponse");
    auto& scene = panel.AddComponent<PreGameScene>();
    // The panel's button and popup handles are filled by hand, and Construct is called, before the
    // first frame because that frame runs Start.
    scene.noButton = engine::Handle<engine::Button>(&no.AddComponent<engine::Button>());
    scene.yesButton = engine::Handle<engine::Button>(&yes.AddComponent<engine::Button>());
    scene.serverResponsePopup = engine::Handle<engine::GameObject>(&popup);
    engine::sdk::FakePlatformGameServices platform;
    platform.User = Player();
    Controllers::AuthController auth;
    scene.Construct(auth, platform);
    Frame();  // Start
    EXPECT_EQ(SceneFlow::LoginChoice::Get(), SceneFlow::LoginChoice::Guest);
    // Both buttons stay locked after Start until the server response is acknowledged, which also
    // hides the popup.
    EXPECT_FALSE(scene.noButton->Interactable());
    EXPECT_FALSE(scene.yesButton->Interactable());

    scene.OnResponseOk_Click();
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_TRUE(scene.yesButton->Interactable());

    LogLines log;
    // The button locks again as soon as the login is tried and is still locked after the
    // successful answer, so the answer itself does not unlock the panel.
    scene.TrySocialLogin();
    EXPECT_FALSE(scene.yesButton->Interactable());
    EXPECT_TRUE(log.Contains("Success is:  True"));
    // The player id reaches the log only as a short hash, so lines about one player can be matched
    // without showing the id.
    EXPECT_TRUE(log.Contains("UserInfo is:  " + engine::Hash::Short(Player().Id)));
    EXPECT_FALSE(log.Contains(Player().Id));
}

}  // namespace
}  // namespace network_test
