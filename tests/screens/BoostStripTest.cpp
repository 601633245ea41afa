// The boost strip inside a building's panel and the cell's boost marks, on the shipped templates.

#include <gtest/gtest.h>

#include "economy/inventory/InventoryBridge.h"
#include "screens/boosts/BoostScreens.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

// Sets up an owned house and library at a fixed time. The tests move the boost dates on the owned
// house relative to that clock, refill the panel and read what the strip shows.
class BoostStripTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        clock.SetUtcNowMilliseconds(1'800'000'000'000);
        house = AddBuilding("house", 10);
        SetStock("!library", 1);
        SetStock("!house", 1);
    }
    engine::DateTime Now() const { return clock.Now(); }
    std::shared_ptr<InventoryItem> Owned() const { return InventoryBridge::Instance().GetById("!house"); }
    // A missing path, a missing text and an inactive parent all read as "(hidden)", so a mistyped
    // path would also satisfy a check for hidden text.
    static std::string TextOf(engine::GameObject& strip, const char* path) {
        engine::GameObject* found = strip.FindChild(path);
        auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
        return text && found->ActiveInHierarchy() ? text->GetText() : "(hidden)";
    }

    std::shared_ptr<Modification> house;
};

TEST_F(BoostStripTest, TheStripShowsAnOpenOfferOrARunningBoostAndItsButtonAsksForThePopup) {
    HintPanelController& panel = MakePanel("BuildingsHintPanel");
    engine::GameObject* strip = panel.BoostPanel.Get();
    ASSERT_NE(strip, nullptr) << "the shipped building panel carries the strip";

    // Of the 25 s offer 15.5 s remain, and a little less after the frame, which shows as 00:15;
    // the half second keeps the result off a whole-second edge.
    Owned()->BoostAvailableDate = Now().AddSeconds(-9.5);  // a frame passes before the strip writes
    panel.FillData(house);
    Frames(1);
    ASSERT_TRUE(strip->ActiveInHierarchy());
    EXPECT_EQ(TextOf(*strip, "Offer/Time"), "00:15");
    EXPECT_EQ(TextOf(*strip, "Offer/Caption"), "LEFT TO BOOST HURRY!");
    EXPECT_EQ(TextOf(*strip, "Running/Time"), "(hidden)");

    auto* button = strip->FindChild("Offer/Boost")->GetComponent<engine::Button>();
    button->OnClick.Invoke();
    // The popup is asked for by the plain building id, without the leading mark of the stock key.
    EXPECT_EQ(services.boosts, std::vector<std::string>{"house"});
    EXPECT_EQ(services.clicks, 1);

    Owned()->BoostAvailableDate = Now().AddSeconds(-30);
    // Hiding happens in the fill itself, so no frame is needed before the check.
    panel.FillData(house);
    EXPECT_FALSE(strip->ActiveSelf()) << "an offer older than 25 s is gone after the next fill";

    // The offer date is still 30 s old, so only the running boost can bring the strip back. At
    // 99.5 s in, 00:20 left fits a run of 120 s.
    Owned()->BoostStartDate = Now().AddSeconds(-99.5);
    panel.FillData(house);
    Frames(1);
    ASSERT_TRUE(strip->ActiveInHierarchy());
    EXPECT_EQ(TextOf(*strip, "Running/Caption"), "BOOSTED FOR: ");
    EXPECT_EQ(TextOf(*strip, "Running/Time"), "00:20");
    EXPECT_EQ(TextOf(*strip, "Offer/Time"), "(hidden)");
}

}  // namespace
