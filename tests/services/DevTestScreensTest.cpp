// The developers' test screens: what each shows, and that no token reaches the screen or the log.
#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/sdk/LocalPlatformGameServices.h"
#include "engine/sdk/RecordingAnalyticsPlatform.h"
#include "engine/ui/Text.h"
#include "framework/config/AnalyticsRegistry.h"
#include "services/devtools/TestPresenters.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/HeirloomSignals.h"
#include "screens/ScreenClasses.h"
#include "services/devtools/DevCheats.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace View::Presenters;

// Counts the calls, so a test can tell whether a failed sign-in still went on to set up
// achievements.
class CountingAchievements final : public Services::Authentication::IAchievementsHandler {
public:
    void InitializeAchievements() override { ++initialized; }
    int initialized = 0;
};

// Answers logins and sends with false before the call returns, and a profile request with no data.
// A request for the time gets no answer, so code waiting for it would wait for good.
class RecordingNetwork final : public Network::INetworkDataService {
public:
    void SendOAuthLogin(TesselClientApi::Nimbrel::Accounts::OAuthLoginModel, BoolCallback cb) override { Answer(cb); }
    void SendDeviceLogin(TesselClientApi::Nimbrel::Accounts::DeviceLoginModel, BoolCallback cb) override {
        ++deviceLogins;
        Answer(cb);
    }
    void GetPlayerData(PlayerDataCallback cb) override {
        if (cb) cb(nullptr, std::nullopt);
    }
    void SendPlayerData(const std::string&, std::function<void(bool)> cb) override { Answer(cb); }
    void SendPlayerData(const Data::PlayerData&, BoolCallback cb) override { Answer(cb); }
    void GetUtcTime(std::function<void(std::optional<std::int64_t>)>) override {}
    void SendEvents(Network::Data::SendEventsData, BoolCallback cb) override { Answer(cb); }
    int deviceLogins = 0;

private:
    static void Answer(const BoolCallback& cb) {
        // A caller may pass no callback, and an empty one must not be invoked.
        if (cb) cb(false);
    }
};

class DevTestScreens : public services_test::ServicesTest {
protected:
    // Builds a screen without its prefab. The output text is attached before the caller runs
    // Construct, because a screen may write to it from there, as the profile sync screen does.
    template <typename T>
    T& Make() {
        engine::GameObject& object = engine::GameObject::Create("Screen");
        auto& presenter = object.AddComponent<T>();
        // Decided at compile time, since a type outside this base need not have an _output member
        // and the assignment would not compile for it.
        if constexpr (std::is_base_of_v<TestPresenterBase, T>) {
            presenter._output = &engine::GameObject::Create("Output", &object).AddComponent<engine::Text>();
        }
        return presenter;
    }
    static std::string Shown(TestPresenterBase& presenter) { return presenter._output->GetText(); }

    // Looks for the part in captured lines of whatever level, so a token logged as a mere debug
    // line would be found too.
    bool Logged(const std::string& part) {
        for (const auto& [level, line] : log.Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    LogCapture log;
    engine::di::SignalBus bus;
};

TEST_F(DevTestScreens, SocialLoginShowsItsResultAndNoToken) {
    Config::AnalyticsRegistry registry;
    engine::sdk::RecordingAnalyticsPlatform platform;
    services_test::FakeSocialSdk social;
    // A distinctive text, so that finding any piece of it on the screen or in the log can only
    // mean the token leaked.
    social.Result.AccessToken = "secret-token-7731";
    Analytics::FacebookHandler handler(registry, bus, nullptr, platform, social, true);
    auto& screen = Make<FacebookTestPresenter>();
    screen.Construct(handler);
    screen.Login();
    Frame();
    EXPECT_NE(Shown(screen).find("\nLogin -> result: True"), std::string::npos) << Shown(screen);
    EXPECT_EQ(Shown(screen).find("secret-token"), std::string::npos);
    EXPECT_FALSE(Logged("secret-token"));
    // Also shows that the capture works: without a line known to be there, the missing token would
    // prove nothing.
    EXPECT_TRUE(Logged("[FacebookTestPresenter] -> Login -> result: True"));
}

TEST_F(DevTestScreens, AFailedGameServicesSignInShowsFalse) {
    engine::sdk::LocalPlatformGameServices platform;  // nobody to sign in
    CountingAchievements achievements;
    auto& screen = Make<GoogleTestPresenter>();
    screen.Construct(achievements, platform);
    screen.Login();
    Frame();
    // Compares the whole text, so an extra line, such as an error detail, would fail the test. The
    // achievements must stay untouched because nobody is signed in.
    EXPECT_EQ(Shown(screen), "\nLogin -> result: False");
    EXPECT_EQ(achievements.initialized, 0);
}

TEST_F(DevTestScreens, ProfileSyncWithoutItsTestProfileSaysSoAndStillConnects) {
    RecordingNetwork network;
    auto& screen = Make<PlayerDataSyncTestPresenter>();
    // Construct alone writes the first line and starts the device login; the missing profile must
    // not stop the login.
    screen.Construct(bus, network);
    EXPECT_EQ(Shown(screen), "\nPlayer data not found!");
    EXPECT_EQ(network.deviceLogins, 1);
    screen.OnDataSendComplete(false);
    // Results are appended, each starting with a line break, so the earlier message stays on the
    // screen.
    EXPECT_EQ(Shown(screen), "\nPlayer data not found!\nPlayer data save result: False");
}

// Uses the main screen fixture because the popup is opened by name through the real popups
// controller.
class CheatPopupTest : public ui_test::MainScreenTest {
protected:
    void BindMore() override { KeepScreenClassesLinked(); }
};

TEST_F(CheatPopupTest, EveryButtonOfItsTemplateIsWired) {
    auto* popup = dynamic_cast<DevTools::CheatPopup*>(popups->Show("CheatPopup"));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    // The popup's own handler table drives the check, so a new entry is covered without a change
    // here. Each name needs a button under Content/Buttons with exactly one listener: zero means
    // it was not wired, two would run the cheat twice per tap.
    for (const auto& [name, handler] : DevTools::CheatPopup::ButtonHandlers()) {
        engine::GameObject* button = popup->GetGameObject().FindChild("Content/Buttons/" + name);
        ASSERT_TRUE(button && button->GetComponent<engine::Button>()) << name;
        EXPECT_EQ(button->GetComponent<engine::Button>()->OnClick.ListenerCount(), 1u) << name;
    }
    // The starting amount isn't set by this test, so only a rise is asked for.
    const float diamonds = InventoryBridge::Instance().GetCountOf("diamond");
    Tap(*popup->GetGameObject().FindChild("Content/Buttons/Diamonds"));
    EXPECT_GT(InventoryBridge::Instance().GetCountOf("diamond"), diamonds);
}

TEST_F(CheatPopupTest, ItsHeirloomButtonAsksForANewHeirloomOncePerTap) {
    int asked = 0;
    // The signal has to be watched on the container's bus, the one this screen's parts share.
    auto& bus = container.Resolve<engine::di::SignalBus>();
    auto subscription = bus.Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([&] { ++asked; });
    auto* popup = popups->Show("CheatPopup");
    ASSERT_NE(popup, nullptr);
    Frames(2);
    engine::GameObject* button = popup->GetGameObject().FindChild("Content/Buttons/Heirloom");
    ASSERT_NE(button, nullptr);
    Tap(*button);
    // The second tap shows that the button neither switches itself off nor merges repeated
    // requests.
    Tap(*button);
    EXPECT_EQ(asked, 2);
    // The handler refers to a local counter, so it is removed while that counter still exists.
    bus.Unsubscribe(subscription);
}

}  // namespace

#endif
