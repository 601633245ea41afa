// The building boost: the offer's 25 s and the run's 120 s on screen, paid by
// a diamond or by a rewarded ad whose answer may come after its popup is gone.

#include <gtest/gtest.h>

#include <functional>

#include "framework/effects/Effect.h"
#include "screens/boosts/BoostScreens.h"
#include "ui/lists/ListFixture.h"

namespace {

using lists_test::ListTest;

// Keeps the popup's callback instead of running it, so a test chooses when the ad's answer comes,
// what it is, and whether the popup still exists by then.
class HeldAds final : public IBoostAds {
public:
    bool Online() const override { return online; }
    void ShowBuildingBoostAd(std::function<void(bool)> answer) override {
        ++asked;
        // Only the latest request is held; a second one before an answer would replace the first.
        pending = std::move(answer);
    }
    bool online = true;
    int asked = 0;
    std::function<void(bool)> pending;
};

class BoostTest : public ListTest {
protected:
    // The boost is a chain of ids: house names house_boost, whose activation effect adds 1 to the
    // Count of house_boosted. That count therefore tells how many times the boost was granted,
    // while Running tells whether it still lasts.
    void SetUp() override {
        ListTest::SetUp();
        clock.SetUtcNowMilliseconds(1'800'000'000'000);
        AddResource("diamond");
        AddResource("house_boosted");
        AddResource("!library");
        AddResource("!house");
        house = AddModification("house");
        house->IDForResourceBoost = "house_boost";
        auto boostRow = AddModification("house_boost", 0, "Boosts");
        boostRow->ActivationEffectId = "house_boost_effect";
        auto effect = std::make_shared<Effect>();
        effect->Id = "house_boost_effect";
        effect->TargetId = "house_boosted";
        effect->TargetAttribute = "Count";
        effect->ResultType = "Add";
        effect->TargetAmount = 1;
        EffectsKeeper::Instance().Add(effect);
        InventoryKeeper::Instance().Add("!library", 1);
        InventoryKeeper::Instance().Add("!house", 1);
    }
    engine::DateTime Now() const { return clock.Now(); }
    bool Running() const { return house->IsBoostActive(Now()); }
    float Count(const std::string& id) const { return InventoryBridge::Instance().GetCountOf(id); }

    // Builds the popup by hand, without a template. Its views and its ads have to be set before
    // Setup or a click uses them. The ads are the fixture's own, so every popup of a test adds to
    // the same asked count.
    BoostEnablePopup& MakePopup() {
        engine::GameObject& root = engine::GameObject::Create("BoostEnablePopup");
        root.AddComponent<engine::RectTransform>();
        auto child = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& made = engine::GameObject::Create(name, &root);
            made.AddComponent<engine::RectTransform>();
            return made;
        };
        auto& popup = root.AddComponent<BoostEnablePopup>();
        popup.startView = &child("Start");
        popup.centralPanel = &child("Central");
        popup.waitProgress = &child("Wait");
        popup.wrongBoostText = &child("Wrong");
        popup.Ads = &ads;
        return popup;
    }

    std::shared_ptr<Modification> house;
    HeldAds ads;
};

TEST_F(BoostTest, TheCountdownsShowWhatIsLeftOfTheOfferAndOfTheRun) {
    struct Case {
        int duration;
        double agoSeconds;
        const char* shown;
    };
    const Case cases[] = {
        {Modification::BoostAvailableSeconds, 10, "00:15"},   {Modification::BoostAvailableSeconds, 0, "00:25"},
        {Modification::BoostDurationSeconds, 100, "00:20"},   {Modification::BoostDurationSeconds, 0, "02:00"},
        {Modification::BoostDurationSeconds, 130, "00:10"},  // past the end it counts up until the next fill
    };
    // The start is put in the past and Now stays the same, so what is left is the duration less
    // agoSeconds: 25 - 10 gives 00:15, and 120 - 100 gives 00:20.
    for (const Case& c : cases)
        EXPECT_EQ(BuildingBoost::CountLeftTime(c.duration, Now().AddSeconds(-c.agoSeconds), Now()), c.shown)
            << c.duration << " " << c.agoSeconds;
}

TEST_F(BoostTest, ADiamondPaysForTwoMinutesAndWithoutOneNothingHappens) {
    auto& popup = MakePopup();
    popup.Setup(house);
    ASSERT_FALSE(popup.DiamondAvailable());
    // With no diamond in stock the click must be refused by the popup itself, not just by a
    // disabled button.
    popup.DiamondClicked();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Count("house_boosted"), 0);

    InventoryKeeper::Instance().Add("diamond", 1);
    popup.Setup(house);
    ASSERT_TRUE(popup.DiamondAvailable());
    popup.DiamondClicked();
    EXPECT_EQ(Count("diamond"), 0);
    EXPECT_EQ(Count("house_boosted"), 1);
    EXPECT_TRUE(Running());
    // The end is exclusive: the boost still runs at 119 s and is over at exactly 120 s.
    clock.Advance(119);
    EXPECT_TRUE(Running());
    clock.Advance(1);
    EXPECT_FALSE(Running());
}

TEST_F(BoostTest, AnAdWatchedAfterItsPopupClosedStillGivesTheBoost) {
    auto& popup = MakePopup();
    popup.Setup(house);
    popup.YesClicked();
    ASSERT_EQ(ads.asked, 1);
    EXPECT_TRUE(popup.Waiting());

    // The popup reference must not be used from here on; only the callback held by ads is left of
    // it.
    engine::Destroy(&popup.GetGameObject());
    Frames(1);
    // 30 s is longer than the offer's 25 s, so the boost does not depend on the ad ending within
    // that time.
    clock.Advance(30);
    ads.pending(true);
    EXPECT_EQ(Count("house_boosted"), 1);
    EXPECT_TRUE(Running());
}

TEST_F(BoostTest, NoAdShowsTheFailureAndGivesNothingAndOfflineAsksForNone) {
    auto& popup = MakePopup();
    popup.Setup(house);
    popup.YesClicked();
    ads.pending(false);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Count("house_boosted"), 0);
    EXPECT_TRUE(popup.wrongBoostText->ActiveSelf());
    EXPECT_FALSE(popup.waitProgress->ActiveSelf());

    // Both popups share these ads, and the first has already asked once. A count that stays at 1
    // shows that the second popup, being offline, made no request.
    ads.online = false;
    auto& second = MakePopup();
    second.Setup(house);
    second.YesClicked();
    EXPECT_EQ(ads.asked, 1);
    EXPECT_FALSE(Running());
}

}  // namespace
