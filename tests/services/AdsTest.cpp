/*
 * Tests that whoever asks for a rewarded ad gets exactly one answer, through two handlers: one on
 * a local mediation and an older one on the engine's ads service. Both play the same house ad,
 * whose countdown runs on a clock that moves 0.25 s a frame, so a test passes time by running
 * frames: 4 frames are one second. Whether an ad can be shown depends on the connection service,
 * fed by a reachability switch, and for the mediation on an extra flag too. Callbacks write to a
 * list, which shows both the answer and how many times it came.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SignalBus.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/sdk/HouseAd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/sdk/LocalAdsPlatform.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/InstallSignals.h"
#include "persistence/analytics/GameEvent.h"
#include "services/ads/AppLovinHandler.h"
#include "services/ads/TesselAdsHandler.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Config::AdvertismentType;

// Changing the flag is not enough by itself: SetOnline also has the connection service read it
// again.
class SwitchableReachability final : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override { return Reachable; }
    bool Reachable = true;
};

// Only two types have a unit. Building_Boost must stay out, since one case below needs a type
// without any.
constexpr const char* Units = R"({"AppLovinSDKId":"key","RegistryItems":[{"Type":"android","AdvertismentUnitData":[
    {"Type":"Video_Offer","RewardedAdUnitId":"unit_video"},
    {"Type":"Chest_Offer","RewardedAdUnitId":"unit_chest"}]}]})";

// The local mediation with its house ad, behind the real online flag.
class Ads : public services_test::ServicesTest {
protected:
    // The frame step fixes the arithmetic of every countdown below, so changing it changes what
    // each Frames(n) means. Signals are installed before the connection service is built on the
    // bus.
    void SetUp() override {
        ServicesTest::SetUp();
        clock.SetFrameStep(0.25);
        engine::SceneManager::ResetForTests();
        Signals::InstallSignals(bus);
        connection.Construct(bus, networkSettings, reachability);
        services_test::Populate(units, Units);
    }
    // Taken down from the user to the used: the handler works with the mediation, and the
    // mediation asks the connection whether it is online.
    void TearDown() override {
        handler.reset();
        mediation.reset();
        connection.Dispose();
        engine::SceneManager::ResetForTests();
        ServicesTest::TearDown();
    }
    // With runStart false no frame runs, which leaves the handler built but the SDK not yet
    // started. Three frames are enough for the start to finish.
    void Start(bool runStart = true) {
        // The availability check reads AdsOn and the connection each time it is called, so a test
        // can change either after Start. The last argument is the countdown, 5 s.
        mediation = std::make_unique<engine::sdk::LocalAdsMediation>(
            houseAd, [this] { return AdsOn && connection.GetInternetStatus(); }, 5.0);
        handler = std::make_unique<AppLovinHandler>();
        handler->Construct(units, connection, *mediation);
        if (runStart) Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    void SetOnline(bool online) {
        reachability.Reachable = online;
        connection.UpdateInternetState();
    }

    engine::FrameLoop loop;
    engine::di::SignalBus bus;
    Config::NetworkSettings networkSettings;
    SwitchableReachability reachability;
    Services::CheckInternetConnectionService connection;
    Config::AppLovinSettingsRegistry units;
    // Declared above the mediation that plays on it, so it is destroyed after it.
    engine::sdk::HouseAd houseAd;
    bool AdsOn = true;
    std::unique_ptr<engine::sdk::LocalAdsMediation> mediation;
    std::unique_ptr<AppLovinHandler> handler;
};

TEST_F(Ads, WhenNoAdCanBeShownTheRequesterHearsFalseAtOnceAndOnlyOnce) {
    struct Case {
        const char* Name;
        bool Started;
        bool Online;
        bool AdsOn;
        AdvertismentType Type;
    };
    const std::vector<Case> cases{
        {"before the SDK has started", false, true, true, AdvertismentType::Video_Offer},
        {"offline", true, false, true, AdvertismentType::Video_Offer},
        {"ads switched off", true, true, false, AdvertismentType::Video_Offer},
        {"a type without a unit", true, true, true, AdvertismentType::Building_Boost},
    };
    for (const Case& c : cases) {
        AdsOn = c.AdsOn;
        // Each case starts online and loses the connection only afterwards, so "offline" means a
        // drop after the SDK has started.
        SetOnline(true);
        Start(c.Started);
        SetOnline(c.Online);
        std::vector<bool> answers;
        handler->ShowRewardedAds(c.Type, [&](bool rewarded) { answers.push_back(rewarded); });
        // Checked before any frame runs, so the refusal has to come from inside the call itself.
        // The 40 frames that follow are 10 s, twice the countdown, which is long enough for a late
        // second answer to show up.
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.Name;
        Frames(40);
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.Name << ": answered again later";
        EXPECT_FALSE(houseAd.IsShowing()) << c.Name;
    }
}

// While the first ad is up, the second caller is refused at once and the first keeps its place.
// The first is rewarded when the countdown ends, before the panel is closed, so closing must not
// answer again. The third request shows that the handler can be used again and has let go of the
// old callbacks.
TEST_F(Ads, TwoRequestsAreEachAnsweredToTheirOwnCallerOnce) {
    Start();
    std::vector<std::string> answers;
    handler->ShowRewardedAds(AdvertismentType::Video_Offer,
                             [&](bool rewarded) { answers.push_back(std::string("shop:") + (rewarded ? "yes" : "no")); });
    ASSERT_TRUE(houseAd.IsShowing());
    handler->ShowRewardedAds(AdvertismentType::Chest_Offer,
                             [&](bool rewarded) { answers.push_back(std::string("chest:") + (rewarded ? "yes" : "no")); });
    EXPECT_EQ(answers, std::vector<std::string>{"chest:no"}) << "the second request does not take the first one's answer";

    Frames(24);  // 6 s: past the countdown
    EXPECT_EQ(answers, (std::vector<std::string>{"chest:no", "shop:yes"}));
    houseAd.Panel()->Close();
    Frames(40);
    EXPECT_EQ(answers, (std::vector<std::string>{"chest:no", "shop:yes"})) << "closing the ad answers nobody again";

    handler->ShowRewardedAds(AdvertismentType::Chest_Offer,
                             [&](bool rewarded) { answers.push_back(std::string("chest2:") + (rewarded ? "yes" : "no")); });
    Frames(24);
    EXPECT_EQ(answers.back(), "chest2:yes");
    EXPECT_EQ(answers.size(), 3u) << "an old requester is never called again";
}

TEST_F(Ads, TheHouseAdCountsDownAndRewardsOnlyWhenItCanBeClosed) {
    Start();
    std::vector<bool> answers;
    handler->ShowRewardedAds(AdvertismentType::Video_Offer, [&](bool rewarded) { answers.push_back(rewarded); });
    engine::sdk::HouseAdPanel* panel = houseAd.Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CountdownText(), "5");
    // 8 frames of 0.25 s take 2 s off the 5, leaving 3.
    Frames(8);  // 2 s
    EXPECT_EQ(panel->CountdownText(), "3");
    EXPECT_FALSE(panel->CanClose());
    panel->Close();
    EXPECT_TRUE(houseAd.IsShowing()) << "it cannot be closed before the end";
    EXPECT_TRUE(answers.empty()) << "no reward before the end";

    // 8 + 12 = 20 frames make the full 5 s. The reward comes at this point and does not wait for
    // the close.
    Frames(12);  // 5 s in all
    EXPECT_TRUE(panel->CanClose());
    EXPECT_EQ(panel->CountdownText(), "0");
    EXPECT_EQ(answers, std::vector<bool>{true});
    panel->Close();
    EXPECT_FALSE(houseAd.IsShowing());
    // IsShowing() turns false as soon as the ad is closed, but the panel is looked for only after
    // two more frames. The pointer held above must not be used from here on.
    Frames(2);
    EXPECT_EQ(houseAd.Panel(), nullptr);
}

TEST_F(Ads, TheHouseAdCoversTheWholeGameScreenUnderIt) {
    engine::Screen::Reset();
    engine::GameObject& game = engine::GameObject::Create("GameCanvas");
    auto& root = game.AddComponent<engine::RectTransform>();
    game.AddComponent<engine::Canvas>();
    auto& red = engine::GameObject::Create("Red", &game).AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 stretch the red image over the whole canvas, so any gap in the ad shows
    // up as strong red.
    red.SetAnchorMin({0, 0});
    red.SetAnchorMax({1, 1});
    red.GetGameObject().AddComponent<engine::Image>().SetColor(engine::Color(1, 0, 0, 1));
    (void)root;
    engine::sdk::HouseAd dressed({"GUI/Common/UiSheet:shade", "GUI/Common/UiSheet:panel",
                                  "GUI/Common/UiSheet:panel_royal", "GUI/Common/UiSheet:button_green", "Icons/diamond"});
    ASSERT_TRUE(dressed.Play("A word from the kingdom", 5, {}, {}));
    engine::Canvas::ForceUpdateCanvases();
    const auto shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot);
    if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / "house-ad.png", engine::ImageFormat::Png);
    // Pixels are packed with red in the top byte and alpha in the lowest: opaque red is
    // 0xFF0000FF, which gives red 255 and blue 0.
    auto red8 = [](uint32_t p) { return (p >> 24) & 0xFF; };
    auto blue8 = [](uint32_t p) { return (p >> 8) & 0xFF; };
    const int w = shot->Width();
    const int h = shot->Height();
    // Samples the four corners 4 pixels in from the edges; the last column is w - 1, so the mirror
    // of 4 is w - 5.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{w - 5, 4}, std::pair{4, h - 5}, std::pair{w - 5, h - 5}})
        EXPECT_LT(red8(shot->GetPixel(x, y)), 60u) << "the game shows through at " << x << "," << y;
    // A point off the centre, 400 pixels to the side and 200 up or down. Red alone could not tell
    // the card from the game behind it, as both are high; the blue check does, because the game's
    // red has none.
    const uint32_t card = shot->GetPixel(w / 2 - 400, h / 2 + 200);
    EXPECT_GT(red8(card), 150u) << "no parchment card in the middle";
    EXPECT_GT(blue8(card), 80u) << "no parchment card in the middle";
    EXPECT_FALSE(dressed.Play("another", 5, {}, {})) << "one ad at a time";
}

// The older path on the engine's ads service.
class EngineAds : public Ads {
protected:
    // The base comes first because it installs the signals and builds the connection used here.
    // The countdown on this path is 3 s, not 5, and the analytics events are recorded in the order
    // they are sent.
    void SetUp() override {
        Ads::SetUp();
        engineAds = std::make_unique<engine::sdk::LocalEngineAds>(
            houseAd, [this] { return connection.GetInternetStatus(); }, 3.0);
        bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
            [this](const Signals::AnalyticsSignals::SendEventRequest& r) { progress.push_back(r.Event->EventData); });
    }
    // The handler goes before the ads service it was built with, and both before the base disposes
    // of the connection.
    void TearDown() override {
        tessel.reset();
        engineAds.reset();
        Ads::TearDown();
    }
    // The settings are filled in before the handler is constructed and initialised with them, so
    // each test picks its own debug switch here.
    void Make(const std::string& adsSettingsJson) {
        services_test::Populate(adsSettings, adsSettingsJson);
        tessel = std::make_unique<TesselAdsHandler>();
        tessel->Construct(adsSettings, adsRegistry, bus, connection, *engineAds);
        tessel->InitializeAds();
    }

    Config::AdsSettings adsSettings;
    Config::AdsRegistry adsRegistry;
    std::unique_ptr<engine::sdk::LocalEngineAds> engineAds;
    std::unique_ptr<TesselAdsHandler> tessel;
    std::vector<std::string> progress;
};

// Here a newer request replaces a waiting one, the reverse of the other handler, where the ad
// already showing wins. The replaced caller hears false at once, before any frame. After 2 frames
// the ad is up, and 16 more are 4 s, past the 3 s countdown. One start and one finish event show
// that the replaced request reported nothing.
TEST_F(EngineAds, AFinishedAdRewardsAndReportsAndAReplacedOrOfflineRequestHearsFalse) {
    Make(R"({"_isDebug":false})");
    std::vector<std::string> answers;
    tessel->Show("rewardedVideo", [&](bool ok) { answers.push_back(std::string("first:") + (ok ? "yes" : "no")); });
    tessel->Show("rewardedVideo", [&](bool ok) { answers.push_back(std::string("second:") + (ok ? "yes" : "no")); });
    EXPECT_EQ(answers, std::vector<std::string>{"first:no"});
    Frames(2);
    ASSERT_TRUE(houseAd.IsShowing());
    Frames(16);
    houseAd.Panel()->Close();
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no", "second:yes"}));
    EXPECT_EQ(progress, (std::vector<std::string>{"ad_start_rewardedVideo", "ad_finish_rewardedVideo"}));

    SetOnline(false);
    tessel->Show("rewardedVideo", [&](bool ok) { answers.push_back(std::string("offline:") + (ok ? "yes" : "no")); });
    EXPECT_EQ(answers.back(), "offline:no");
}

// With the developer tools built in, the switch answers true inside Show() and no ad appears.
// Without them the same setting is ignored: nobody is answered yet, and the ad is up two frames
// later.
TEST_F(EngineAds, TheDebugSwitchRewardsAtOnceOnlyInDeveloperBuilds) {
    Make(R"({"_isDebug":true})");
    std::vector<bool> answers;
    tessel->Show("rewardedVideo", [&](bool ok) { answers.push_back(ok); });
#ifdef BRAMBLEHOLT_DEV_TOOLS
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(houseAd.IsShowing());
#else
    EXPECT_TRUE(answers.empty());
    Frames(2);
    EXPECT_TRUE(houseAd.IsShowing()) << "without the developer tools the switch does nothing";
#endif
}

}  // namespace
