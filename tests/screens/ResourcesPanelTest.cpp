/*
 * Tests the resource strip with its raw and crafted pages, the scroll position of its list, and
 * the boost countdown above the raw list. The strip is driven by arrow presses and by the posted
 * "ItemCrafted" and "GameReset" events, then stepped frame by frame, since slides and waits need
 * time to pass. Page choice changes at once while positions follow during the slide, so the tests
 * check the two separately. The boost test calls Tick itself and needs no frames.
 */
#include <gtest/gtest.h>

#include "framework/signals/EventController.h"
#include "screens/boosts/ProductionBoostSetter.h"
#include "screens/resources/ResourceCells.h"
#include "screens/resources/ResourcesPanel.h"
#include "tests/screens/ScreenFixture.h"
#include "ui/root/IUiSound.h"

using namespace screens_test;

namespace {

// Counts the clicks asked for, which separates arrow presses from page changes that must stay
// silent.
class CountingSound final : public IUiSound {
public:
    void PlayDefaultSound() override { ++plays; }
    int plays = 0;
};

// A 600 x 200 strip with the two pages, the arrows and the crafted cells' parent.
class ResourcesPanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::GameObject& root = engine::GameObject::Create("Strip");
        auto& rootRect = root.AddComponent<engine::RectTransform>();
        rootRect.SetSizeDelta({600, 200});
        // The strip stays inactive until the panel has all its parts, so its start-up code finds
        // them set.
        root.SetActive(false);
        engine::GameObject& content = engine::GameObject::Create("Content", &root);
        auto& contentRect = content.AddComponent<engine::RectTransform>();
        contentRect.SetAnchorMin({0, 0});
        contentRect.SetAnchorMax({1, 1});
        // Stretched anchors with no extra size make the content as large as the strip, 600 x 200;
        // the pages are expected to take that width.
        contentRect.SetSizeDelta({0, 0});
        raw = &engine::GameObject::Create("Raw", &content).AddComponent<engine::RectTransform>();
        crafted = &engine::GameObject::Create("Crafted", &content).AddComponent<engine::RectTransform>();
        engine::GameObject& cells = engine::GameObject::Create("Cells", &crafted->GetGameObject());
        cells.AddComponent<engine::RectTransform>();
        counter = &cells.AddComponent<CraftedChildCounter>();
        auto arrow = [&](const char* name) {
            engine::GameObject& object = engine::GameObject::Create(name, &root);
            object.AddComponent<engine::RectTransform>();
            object.AddComponent<engine::Image>();
            return &object.AddComponent<engine::Button>();
        };
        panel = &root.AddComponent<ResourcesPanelBehaviour>();
        panel->_contentRect = &contentRect;
        panel->_rawResPanel = raw;
        panel->_craftResPanel = crafted;
        panel->_leftArrow = arrow("Left");
        panel->_rightArrow = arrow("Right");
        panel->_craftedItemsParent = counter;
        panel->Sound = &sound;
        root.SetActive(true);
        // One frame lets the panel lay out its pages before a test reads their positions.
        Frames(1);
    }

    // Returns to 0 after each slide, because the panel then moves the pages instead of leaving the
    // content shifted.
    float ContentX() const { return panel->_contentRect->AnchoredPosition().x; }
    // Where a page shows, in the strip's coordinates.
    float ShownX(engine::RectTransform* page) const { return ContentX() + page->AnchoredPosition().x; }

    // A slide takes half a second, 30 frames at 60 per second; one more lets it finish and
    // re-centre.
    static constexpr int SlideFrames = 30 + 1;
    CountingSound sound;
    ResourcesPanelBehaviour* panel = nullptr;
    engine::RectTransform* raw = nullptr;
    engine::RectTransform* crafted = nullptr;
    CraftedChildCounter* counter = nullptr;
};

TEST_F(ResourcesPanelTest, ArrowsSlideBetweenThePagesAndATapDuringASlideDoesNothing) {
    EXPECT_FALSE(panel->ArrowsShown()) << "hidden until crafted goods exist";
    EXPECT_FALSE(panel->IsCraftSelected());
    EXPECT_EQ(raw->SizeDelta().x, 600);
    EXPECT_EQ(ShownX(raw), 0);

    panel->ClickArrow(1);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_TRUE(panel->IsChanging());
    Frames(10);
    // After 10 of about 30 frames the content must be strictly between the two ends, which a jump
    // would fail.
    const float midway = ContentX();
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -600);
    panel->ClickArrow(-1);
    EXPECT_TRUE(panel->IsCraftSelected()) << "a tap during a slide changes nothing";
    // If the tap had been queued or had turned the slide round, the crafted page would not be
    // resting at 0 after these frames.
    Frames(SlideFrames);
    EXPECT_FALSE(panel->IsChanging());
    EXPECT_EQ(ShownX(crafted), 0);
    EXPECT_EQ(ContentX(), 0) << "re-centred after the slide";

    // Slide on round and round: the page in view always lands at 0.
    for (float direction : {1.0f, 1.0f, -1.0f, 0.0f}) {
        panel->SwitchPanel(direction);
        Frames(SlideFrames);
        // The expected page is taken from the panel's own state, so the loop checks that the
        // selected page is the one in view, not which page a direction leads to.
        engine::RectTransform* shown = panel->IsCraftSelected() ? crafted : raw;
        EXPECT_EQ(ShownX(shown), 0) << direction;
        EXPECT_EQ(ContentX(), 0);
    }
}

TEST_F(ResourcesPanelTest, ACraftShowsTheCraftedPageForTwoSecondsCountedFromTheLastCraft) {
    EventController::Instance().PostEvent("ItemCrafted");
    // The craft event shows the arrows at once, although the crafted parent here has no cell yet.
    EXPECT_TRUE(panel->ArrowsShown());
    Frames(SlideFrames);
    EXPECT_TRUE(panel->IsCraftSelected());
    EXPECT_EQ(ShownX(crafted), 0);

    Frames(30);  // one second after the first craft
    EventController::Instance().PostEvent("ItemCrafted");
    Frames(90);  // 1.5 s after the second, 2.5 s after the first
    EXPECT_TRUE(panel->IsCraftSelected()) << "the second craft restarts the wait";
    // That makes 130 frames since the second craft, just over two seconds, so the wait has run
    // out. Counted from the first craft it would have ended during the 90 frames before.
    Frames(40);
    EXPECT_FALSE(panel->IsCraftSelected());
    Frames(SlideFrames);
    EXPECT_EQ(ShownX(raw), 0);
    EXPECT_FALSE(panel->WaitRunning());
    EXPECT_EQ(sound.plays, 0) << "only the arrows click";
}

TEST_F(ResourcesPanelTest, ANewKingdomReturnsToTheRawPageAndHidesTheArrowsUntilGoodsExist) {
    panel->ClickArrow(1);
    Frames(SlideFrames);
    // The reset arrives with the crafted page in view. The selection and the arrows change
    // immediately, while the page still needs a slide to get back.
    EventController::Instance().PostEvent("GameReset");
    EXPECT_FALSE(panel->IsCraftSelected());
    EXPECT_FALSE(panel->ArrowsShown());
    Frames(SlideFrames);
    EXPECT_EQ(ShownX(raw), 0);

    // The crafted cells' parent grows with its first cell.
    engine::GameObject::Create("Cell", &counter->GetGameObject()).AddComponent<engine::RectTransform>();
    counter->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    // No event is posted here: the panel has to notice the grown parent by itself within a frame.
    Frames(1);
    EXPECT_TRUE(panel->ArrowsShown());
}

// 1 is the top of the list. The numbers fit 1 - 200 / (100 * 4) = 0.5 for a cell 200 down among
// four rows of 100. With no height or no rows there is nothing to divide by, and the answer is the
// top.
TEST(ResourcesListScroller, ScrollsToTheFlashedCell) {
    EXPECT_FLOAT_EQ(ResourcesListScroller::ScrollPositionFor(0, 100, 4), 1);
    EXPECT_FLOAT_EQ(ResourcesListScroller::ScrollPositionFor(-200, 100, 4), 0.5f);
    EXPECT_FLOAT_EQ(ResourcesListScroller::ScrollPositionFor(-200, 0, 4), 1) << "no height yet: top";
    EXPECT_FLOAT_EQ(ResourcesListScroller::ScrollPositionFor(-200, 100, 0), 1);
}

class ProductionBoostTest : public ScreenTest {};

TEST_F(ProductionBoostTest, TheCountdownShowsWhileTheBoostRunsAndTheRawListMakesRoomForIt) {
    struct Case {
        float seconds;
        std::string text;
    };
    // Hours appear from 3600 seconds on, with every part padded; below that the minutes are not
    // padded. 59.6 has to be rounded before it is split into minutes and seconds, giving 1:00 and
    // not 0:60.
    for (const Case& c : {Case{3725, "01:02:05"}, Case{65, "1:05"}, Case{3600, "01:00:00"}, Case{59.6f, "1:00"},
                          Case{0, "0:00"}})
        EXPECT_EQ(ProductionBoostSetter::TimeLeftText(c.seconds), c.text) << c.seconds;

    engine::GameObject& page = engine::GameObject::Create("RawPage");
    page.AddComponent<engine::RectTransform>().SetSizeDelta({600, 200});
    page.SetActive(false);
    engine::GameObject& list = engine::GameObject::Create("List", &page);
    auto& listRect = list.AddComponent<engine::RectTransform>();
    // Stretched to the page, so a top offset of 0 means the list uses the full height.
    listRect.SetAnchorMin({0, 0});
    listRect.SetAnchorMax({1, 1});
    engine::GameObject& timer = engine::GameObject::Create("Boost", &page);
    timer.AddComponent<engine::RectTransform>();
    auto& setter = timer.AddComponent<ProductionBoostSetter>();
    setter.TimeText = &engine::GameObject::Create("Time", &timer).AddComponent<engine::Text>();
    auto& view = page.AddComponent<RawResourcesView>();
    view.scrollView = &listRect;
    view.boostSetter = &setter;
    page.SetActive(true);
    EXPECT_FALSE(timer.ActiveSelf()) << "off until a boost runs";

    // The timer object is inactive at this point, so Tick is called directly; it must be able to
    // switch its own object on.
    setter.Tick();
    EXPECT_EQ(listRect.OffsetMax().y, 0) << "no BoostTime item: nothing changes";
    SetStock("BoostTime", 65);
    setter.Tick();
    EXPECT_TRUE(timer.ActiveSelf());
    EXPECT_EQ(setter.TimeText->GetText(), "1:05");
    // The top edge comes down by 20 to leave room for the countdown; the offset is negative
    // because y points up.
    EXPECT_EQ(listRect.OffsetMax().y, -20);
    // When the stock runs out, one tick has to undo both changes, hiding the timer and giving the
    // list its height back.
    SetStock("BoostTime", 0);
    setter.Tick();
    EXPECT_FALSE(timer.ActiveSelf());
    EXPECT_EQ(listRect.OffsetMax().y, 0);
}

}  // namespace
