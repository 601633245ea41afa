// The shop over the shipped data and templates: its tabs, what each kind of
// payment does, the daily deal, the monthly pack's claim and the late answers
// of the store and the ads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/modifications/Modification.h"
#include "framework/signals/ViewSignals.h"
#include "screens/shop/ShopData.h"
#include "screens/shop/ShopWindow.h"
#include "tests/screens/WindowFixture.h"

namespace {

// Stands in for the store, the ads and the server. Calls are counted or listed and nothing is
// granted, so a test that needs a purchase to succeed has to play the grant itself.
class FakeShop final : public IShopServices {
public:
    bool Online() const override { return online; }
    void BuyFromStore(const std::string& rowId) override { bought.push_back(rowId); }
    // Holds the answer instead of calling it, which lets a test decide when the ad ends and
    // whether it was watched. A second ad would replace the answer still waiting.
    void ShowRewardedAd(std::function<void(bool)> answer) override { pendingAd = std::move(answer); }
    void ShowLoading() override { ++loading; }
    void ShowOffline() override { ++offline; }
    void SendProgressEvent(const std::string& text) override { events.push_back(text); }
    void RequestServerSave() override { ++saves; }
    void UpdateTopBar() override {}
    void MoveToBuildingsTab() override { ++movedToBuildings; }
    void PlayClickSound() override {}
    void PlayBoostSound() override { ++boostSounds; }
    Session::IPopupsController* Popups() override { return popups; }

    bool online = true;
    std::vector<std::string> bought;
    std::function<void(bool)> pendingAd;
    int loading = 0, offline = 0, saves = 0, movedToBuildings = 0, boostSounds = 0;
    std::vector<std::string> events;
    Session::IPopupsController* popups = nullptr;
};

class ShopTest : public screens_test::WindowTest {
protected:
    void SetUp() override {
        KeepShopClassesLinked();
        WindowTest::SetUp();
        // Taken from the base fixture, so it is copied only after the base set-up has run.
        shop.popups = popups;
        // Starting at ten in the morning leaves 14 hours before the date changes, which the daily
        // deal test relies on.
        clock.SetUtcNowMilliseconds(1'767'225'600'000LL + 10 * 3600 * 1000LL);  // 2026-01-01 10:00
    }
    void BindMore() override { container.Bind<IShopServices>().FromInstance(shop); }

    // Selects the tab even when it is 0, the one the window opens on, so a plain opening reports
    // the boost tab twice.
    ShopWindow& OpenShop(int tab = 0) {
        host->ShowWindow("ShopWindow");
        Frames(2);
        auto* window = dynamic_cast<ShopWindow*>(host->GetCurrentWindow());
        EXPECT_NE(window, nullptr);
        window->SelectTab(tab);
        Frames(1);
        return *window;
    }
    std::vector<ShopBoostsTabItem*> Items(ShopWindow& window) { return window._shopItemsPanel->Items(); }
    // Gives null when no item carries the id; the tests use that to show that a row has left the
    // tab. Items without a modification are passed over.
    ShopBoostsTabItem* Item(ShopWindow& window, const std::string& id) {
        for (ShopBoostsTabItem* item : Items(window))
            if (item->GetModification() && item->GetModification()->Id == id) return item;
        return nullptr;
    }
    static std::vector<std::string> Ids(const std::vector<ShopBoostsTabItem*>& items) {
        std::vector<std::string> ids;
        for (auto* item : items) ids.push_back(item->GetModification()->Id);
        return ids;
    }
    static std::string Price(ShopBoostsTabItem& item) { return item.buyButtonText->GetText(); }
    // Invokes the handler directly, whether or not the button is available, so the purchase code
    // has to make its own checks.
    void Click(ShopBoostsTabItem& item) { item.BuyButton->OnClick.Invoke(); }

    FakeShop shop;
};

TEST_F(ShopTest, TheThreeTabsListTheirRowsAndAnUnknownTabEmptiesTheCurrentOne) {
    ShopWindow& window = OpenShop();
    EXPECT_EQ(Ids(Items(window)), (std::vector<std::string>{"boost_instant", "boost_knowledge"}));
    EXPECT_EQ(Price(*Item(window, "boost_instant")), "5");
    window.SelectTab(1);
    EXPECT_EQ(Ids(Items(window)), (std::vector<std::string>{"pack_diamonds_small", "pack_diamonds_large", "pack_monthly",
                                                            "free_diamonds", "offer_starter"}));
    EXPECT_EQ(Price(*Item(window, "pack_diamonds_small")), "$ 0.99");
    EXPECT_EQ(Price(*Item(window, "free_diamonds")), "Free");
    window.SelectTab(2);
    ASSERT_EQ(Items(window).size(), 1u);
    // The type is checked instead of the id, because which deal fills the tab depends on the draw.
    EXPECT_EQ(Items(window)[0]->GetModification()->ModificationType, "BoostTab_dailyDeals");
    // Goes to the panel directly with an index that has no tab: the list empties, and the event is
    // still sent under "unknownTab".
    window._shopItemsPanel->SelectTab(7);
    Frames(1);
    EXPECT_TRUE(Items(window).empty());
    EXPECT_EQ(shop.events, (std::vector<std::string>{"BoostTab_boost_opened", "BoostTab_boost_opened",
                                                     "BoostTab_diamonds_opened", "BoostTab_sales_opened",
                                                     "unknownTab_opened"}));
}

// A boost is available exactly while the diamonds cover it; a tap pays once,
// records the spending and plays the boost sound.
TEST_F(ShopTest, ABoostIsPaidWithDiamondsOnlyWhenTheyCoverIt) {
    ShopWindow& window = OpenShop();
    ShopBoostsTabItem& boost = *Item(window, "boost_instant");
    // One short of the price of 5, so the tap below must leave the count as it is.
    SetCount("diamond", 4);
    Frames(1);
    EXPECT_FALSE(boost.IsButtonAvailable());
    Click(boost);
    EXPECT_FLOAT_EQ(Count("diamond"), 4);
    SetCount("diamond", 5);
    Frames(1);
    EXPECT_TRUE(boost.IsButtonAvailable());
    Click(boost);
    Click(boost);  // the second tap of the same frame finds too few diamonds
    EXPECT_FLOAT_EQ(Count("diamond"), 0);
    // One payment of 5; had the second tap gone through as well, this would be 10.
    EXPECT_EQ(Profile().HCPB, 5);
    EXPECT_EQ(shop.boostSounds, 1);
    EXPECT_EQ(shop.saves, 1);
    EXPECT_TRUE(shop.bought.empty()) << "diamond rows never reach the store";
}

TEST_F(ShopTest, StoreRowsGoToTheStoreOnlyOnlineAndTheGrantShowsOnTheItem) {
    ShopWindow& window = OpenShop(1);
    // The offline tap must only show the offline notice. The loading count is checked after the
    // online tap, so a value of 1 also shows that the offline one never started loading.
    shop.online = false;
    Click(*Item(window, "pack_diamonds_small"));
    EXPECT_EQ(shop.offline, 1);
    EXPECT_TRUE(shop.bought.empty());
    shop.online = true;
    Click(*Item(window, "offer_starter"));
    EXPECT_EQ(shop.loading, 1);
    EXPECT_EQ(shop.bought, std::vector<std::string>{"offer_starter"});
    // The grant path records the offer and then tells the shop.
    std::shared_ptr<Modification> offer = ModificationsKeeper::Instance().GetById("offer_starter");
    // The fake store only notes the id, so the grant is played by hand. The purchase is recorded
    // before the signal fires, so a shop that refreshes on the signal already finds the offer
    // bought. The shared pointer above keeps the row alive for the raw pointer sent with it.
    ShopPurchases::RecordStoreGrant(*offer, popups);
    container.Resolve<engine::di::SignalBus>().Fire(Signals::ViewSignals::ShowBuyModficationEffect(offer.get()));
    Frames(1);
    EXPECT_EQ(Item(window, "offer_starter"), nullptr) << "a bought offer leaves at once";
    // Leaving the tab and returning lists its rows again, so this checks the recorded purchase and
    // not just the removed item.
    window.SelectTab(0);
    window.SelectTab(1);
    EXPECT_EQ(Item(window, "offer_starter"), nullptr) << "and does not come back";
}

// The free row's ad may answer after the shop is gone: the reward still comes, once.
TEST_F(ShopTest, ALateAdAnswerStillPaysTheFreeDiamonds) {
    ShopWindow& window = OpenShop(1);
    SetCount("diamond", 0);
    Click(*Item(window, "free_diamonds"));
    ASSERT_TRUE(shop.pendingAd);
    host->ShowWindow("QuestsWindow");
    // Another window is shown first, then the shop is destroyed and frames run so that it is
    // really gone before the ad answers. The window reference must not be used after this.
    engine::Destroy(&window.GetGameObject());
    Frames(2);
    shop.pendingAd(true);
    EXPECT_FLOAT_EQ(Count("diamond"), 2);

    OpenShop(1);
    // Looked up again through the host, because the earlier window was destroyed.
    Click(*Item(*dynamic_cast<ShopWindow*>(host->GetCurrentWindow()), "free_diamonds"));
    shop.pendingAd(false);
    EXPECT_FLOAT_EQ(Count("diamond"), 2) << "an ad not watched pays nothing";
}

TEST_F(ShopTest, TheMonthlyPackShowsItsDayAndCannotBeBoughtTwice) {
    ShopPurchases::StartMonthlyPack(nullptr);
    // The first day counts as day 1, so a start 29 days ago makes today day 30, the last one. The
    // pack is still running and therefore cannot be bought again.
    Profile().TimeExtendedPurchases[0].StartDate = clock.Now().Date().AddDays(-29);
    ShopWindow& window = OpenShop(1);
    ShopBoostsTabItem& pack = *Item(window, "pack_monthly");
    EXPECT_EQ(Price(pack), "30/30");
    Click(pack);
    EXPECT_TRUE(shop.bought.empty());
    // The tap is turned away before the loading screen, not merely before the store.
    EXPECT_EQ(shop.loading, 0);
}

// However the claim popup goes away, the day is paid, and only once a day.
TEST_F(ShopTest, AnyCloseOfTheClaimPopupClaimsTheDayOnce) {
    // The name goes into the failure messages, and the function closes the popup in its own way.
    // Every way must lead to the same single payment.
    struct Case {
        const char* how;
        std::function<void(ClaimMonthPruchasePopup&)> close;
    };
    const std::vector<Case> cases = {
        {"claim button", [](ClaimMonthPruchasePopup& p) { p.OnClaimClicked(); }},
        {"close", [](ClaimMonthPruchasePopup& p) { p.Close(); }},
        {"back key", [this](ClaimMonthPruchasePopup&) { Escape(); }},
        {"destroyed", [](ClaimMonthPruchasePopup& p) { engine::DestroyImmediate(&p.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        // Each round starts with no pack and no diamonds, so entry 0 is this round's pack and the
        // 5 diamonds are its whole payment.
        Profile().TimeExtendedPurchases.clear();
        SetCount("diamond", 0);
        ShopPurchases::StartMonthlyPack(popups);
        Frames(2);
        auto* popup = root->GetComponentInChildren<ClaimMonthPruchasePopup>(true);
        ASSERT_NE(popup, nullptr) << c.how;
        EXPECT_EQ(popup->mainText->GetText(), "Day 1 of 30: your diamonds are ready.");
        // The popup may already be freed when this returns, as in the destroyed case, so only the
        // profile and the counts are read from here on.
        c.close(*popup);
        Frames(2);
        EXPECT_FLOAT_EQ(Count("diamond"), 5) << c.how;
        EXPECT_EQ(Profile().TimeExtendedPurchases[0].LastAddDate, clock.Now().Date()) << c.how;
        // The pack began today, so today's date identifies it. A second claim on the same day is
        // refused and returns false.
        EXPECT_FALSE(ClaimMonthPruchasePopup::ClaimDay(clock.Now().Date(), 30, 0)) << c.how << ": twice a day";
    }
}

TEST_F(ShopTest, AClaimFindsItsPackWhenAFinishedOneBeforeItWasRemoved) {
    ShopPurchases::StartMonthlyPack(nullptr);
    ShopPurchases::StartMonthlyPack(nullptr);
    Profile().TimeExtendedPurchases[0].StartDate = clock.Now().Date().AddDays(-40);
    // Copied before the erase, which moves the second pack from index 1 to 0 and would leave a
    // reference pointing at the wrong place.
    const engine::DateTime second = Profile().TimeExtendedPurchases[1].StartDate;
    Profile().TimeExtendedPurchases.erase(Profile().TimeExtendedPurchases.begin());
    SetCount("diamond", 0);
    // Index 1 is out of date, since only one pack is left. The claim has to find the pack by its
    // start date and still pay the day's 5 diamonds.
    EXPECT_TRUE(ClaimMonthPruchasePopup::ClaimDay(second, 30, 1));
    EXPECT_FLOAT_EQ(Count("diamond"), 5);
}

TEST_F(ShopTest, TheDailyDealStaysForTheLocalDayAndIsDrawnAgainAfterMidnight) {
    // The first request draws the deal; later requests on the same day must return that same row.
    const std::string first = DailyDealHelper::getCurrentDailyDealModification()->Id;
    clock.Advance(13 * 3600);  // 23:00
    EXPECT_EQ(DailyDealHelper::getCurrentDailyDealModification()->Id, first);
    EXPECT_TRUE(DailyDealHelper::isDailyDealActual());
    clock.Advance(2 * 3600);  // 01:00 the next day
    // Past midnight the old deal stays out of date until the next request draws another. Only the
    // presence of the new deal is checked, not that its id differs.
    EXPECT_FALSE(DailyDealHelper::isDailyDealActual());
    ASSERT_NE(DailyDealHelper::getCurrentDailyDealModification(), nullptr);
    EXPECT_TRUE(DailyDealHelper::isDailyDealActual());
}

TEST_F(ShopTest, ANewRowKeepsItsBadgeUntilItsItemIsHiddenOnce) {
    ShopWindow& window = OpenShop(1);
    EXPECT_TRUE(Item(window, "offer_starter")->newItemEffect->IsShown());
    EXPECT_FALSE(Item(window, "pack_diamonds_small")->newItemEffect->IsShown());
    // Switching to another tab hides the item, and that one hiding uses up the badge, so it is
    // gone on return.
    window.SelectTab(0);
    Frames(1);
    window.SelectTab(1);
    Frames(1);
    EXPECT_FALSE(Item(window, "offer_starter")->newItemEffect->IsShown());
}

TEST_F(ShopTest, AnyShopTapAtTheThirdAgricultureStepMovesToTheBuildings) {
    ShopWindow& window = OpenShop();
    SetCount("diamond", 100);
    Frames(1);
    // The same tap is made at steps 2, 3 and 4, and the total is checked afterwards: one move in
    // three taps means the neighbouring steps did not trigger it.
    for (float step : {2.0f, 3.0f, 4.0f}) {
        SetCount("!agriculture_age", step);
        Click(*Item(window, "boost_knowledge"));
    }
    EXPECT_EQ(shop.movedToBuildings, 1);
}

}  // namespace
