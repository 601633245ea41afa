/*
 * Checks scrolling by code, by drag and by inertia, and a picker that settles on one entry of a
 * scrolled list. Pointer events enter through the EventSystem, the ScrollRect turns them into a
 * new anchored position for its content, and Frames advances the clock for whatever happens over
 * time, such as inertia, springing back and snapping. Both fixtures hang the content from the top
 * of the view, so a growing anchored y means scrolling down.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class ScrollRectTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas();
        // A 500 x 500 view at the screen's bottom-left; the content hangs from its top-left.
        view = &ImageBox(*root, "view", 0, 0, 500, 500).GetRectTransform();
        view->GetGameObject().AddComponent<RectMask2D>();
        scroll = &view->GetGameObject().AddComponent<ScrollRect>();
        // Anchor and pivot are both top-left, so (0, 0) lines up the top-left corners of content
        // and view. Scrolling right makes x negative, and 1500 - 500 = 1000 units are hidden on
        // each axis.
        content = &MakeRect(*view, "content", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1500, 1500});
        scroll->SetContent(content);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    }

    EventSystem events;
    RectTransform* root = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsToContentPositionBothWays) {
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5f) << "the top shows first";
    struct Case {
        Vector2 normalized;
        Vector2 anchored;
    };
    // 1000 units hidden on each axis.
    const Case cases[] = {{{0, 1}, {0, 0}},      {{1, 0}, {-1000, 1000}}, {{0.5f, 0.5f}, {-500, 500}},
                          {{0.25f, 0.75f}, {-250, 250}}, {{1, 1}, {-1000, 0}}};
    // Horizontally 0 is the left end and vertically 1 is the top, so x is -1000 times the fraction
    // and y is 1000 times one minus it: (0.25, 0.75) gives (-250, 250).
    for (const Case& c : cases) {
        scroll->SetNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->AnchoredPosition().x, c.anchored.x, 1e-2f) << c.normalized.x;
        EXPECT_NEAR(content->AnchoredPosition().y, c.anchored.y, 1e-2f) << c.normalized.y;
        // Moving the content away and back by hand means the fractions read next must come from
        // its position, not from the value last set.
        content->SetAnchoredPosition({0, 0});
        content->SetAnchoredPosition(c.anchored);
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.normalized.x, 1e-5f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized.y, 1e-5f);
    }

    // Under a scaled canvas the same fractions hold.
    Screen::SetSize(540, 960);
    Canvas::ForceUpdateCanvases();
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition().y, 750, 1e-2f);
}

TEST_F(ScrollRectTest, ValueChangedFiresOnlyWhenTheContentMoves) {
    std::vector<Vector2> seen;
    scroll->OnValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Setting the same value again moves nothing, and the idle frames that follow must not repeat
    // the event either.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.5f, 1e-5f);
    // A resized content is a change too.
    content->SetSizeDelta({1500, 3000});
    // The resize is noticed in the frame update. The content still sits at 500, but that is now a
    // fifth of 2500 hidden units instead of half of 1000.
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsLimits) {
    scroll->SetHorizontal(false);
    events.PointerDown({250, 250});
    // The content follows the pointer one to one from the press point: 400 - 250 = 150.
    events.PointerMove({260, 400});
    events.PointerUp({260, 400});
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3f) << "horizontal scrolling is off";

    // Clamped at the top and at the bottom.
    events.PointerDown({250, 250});
    // 250 down from an offset of 150 would be -100, which stops at 0. The next drag asks for 1390
    // and stops at 1000, and it goes on although the pointer has left the view.
    events.PointerMove({250, 0});
    events.PointerUp({250, 0});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    events.PointerDown({250, 10});
    events.PointerMove({250, 1400});
    events.PointerUp({250, 1400});
    EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterReleaseUntilStopped) {
    scroll->SetHorizontal(false);
    events.PointerDown({250, 100});
    float y = 100;
    for (int i = 0; i < 5; ++i) {
        y += 30;
        events.PointerMove({250, y});
        // A frame passes between moves so that the speed can be measured: 30 units per 1/60 s is
        // about 1800 units per second, far above the 100 checked below.
        Frames(1);
    }
    events.PointerUp({250, y});
    float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 100);
    Frames(3);
    EXPECT_GT(content->AnchoredPosition().y, released + 10);
    scroll->StopMovement();
    float stopped = content->AnchoredPosition().y;
    Frames(3);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, stopped);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackInsideTheView) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    // Pulls the content 200 below its top limit. Elastic movement brings it back within 60 frames,
    // one second, while Unrestricted leaves it there.
    content->SetAnchoredPosition({0, -200});
    Frames(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    content->SetAnchoredPosition({0, -200});
    Frames(10);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -200);
}

class ScrollSnapPickerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas();
        // A 300-high view; ten 100-high entries with 100 of padding so the ends can be centred.
        view = &ImageBox(*root, "view", 0, 0, 500, 300).GetRectTransform();
        scroll = &view->GetGameObject().AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
        // Stretches across the view and starts with no height; the fitter supplies that from the
        // layout group's preferred height.
        content = &MakeRect(*view, "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group.SetPadding({0, 0, 100, 100});
        // Keeps the entries at their preferred 100 instead of sharing out spare height. The
        // content is then 10 * 100 + 2 * 100 = 1200 high. Entry i has its middle 150 + 100 * i
        // below the content's top, and the view's middle is 150 down, so centring entry i takes an
        // offset of 100 * i.
        group.SetChildForceExpandHeight(false);
        content->GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 10; ++i) {
            Box(*content, "entry" + std::to_string(i), 0, 0, 10, 10).GetGameObject().AddComponent<LayoutElement>()
                .SetPreferredHeight(100);
        }
        scroll->SetContent(content);
        picker = &view->GetGameObject().AddComponent<ScrollSnapPicker>();
        picker->OnSelectionChanged.AddListener([this](int i) { selections.push_back(i); });
        // Runs the layout now, so the tests start with real entry positions.
        Canvas::ForceUpdateCanvases();
    }

    EventSystem events;
    RectTransform* root = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnapPicker* picker = nullptr;
    std::vector<int> selections;
};

TEST_F(ScrollSnapPickerTest, SelectingAnIndexCentresItsEntry) {
    ASSERT_NEAR(content->Size().y, 1200, 1e-3f);
    picker->SetSelectedIndex(3);
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
    EXPECT_EQ(picker->CenteredIndex(), 3);
    EXPECT_EQ(picker->SelectedIndex(), 3);
    // An index past the end is held to the last entry, and listeners hear 9, not 99.
    picker->SetSelectedIndex(99);
    EXPECT_EQ(picker->SelectedIndex(), 9);
    EXPECT_NEAR(content->AnchoredPosition().y, 900, 1e-3f);
    picker->SetSelectedIndexWithoutNotify(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(selections, (std::vector<int>{3, 9}));
    // The silent move to 0 must stay silent: later frames may not report it as a new selection.
    Frames(5);
    EXPECT_EQ(selections, (std::vector<int>{3, 9})) << "a settled picker stays put";
}

TEST_F(ScrollSnapPickerTest, LettingGoSnapsToTheNearestEntry) {
    picker->SetSelectedIndexWithoutNotify(0);
    Frames(1);
    events.PointerDown({250, 100});
    events.PointerMove({250, 330});
    events.PointerUp({250, 330});
    // Releasing does not jump; the content is still where the drag of 330 - 100 = 230 left it.
    // Entry 2 at 200 is nearer than entry 3 at 300, and the 90 frames give the snap 1.5 seconds to
    // get there.
    EXPECT_NEAR(content->AnchoredPosition().y, 230, 1e-3f);
    Frames(90);
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 0.5f);
    EXPECT_EQ(picker->SelectedIndex(), 2);
    EXPECT_FALSE(picker->IsSnapping());
    EXPECT_EQ(selections.back(), 2);
}

}  // namespace
