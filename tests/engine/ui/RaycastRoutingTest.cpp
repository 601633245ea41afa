/*
 * Checks which UI object a screen point hits and which items the draw list gathers for painting.
 * The raycast tests share a canvas with a 500 x 500 backdrop, add their own objects and ask HitAt
 * for the name of the front one, so a point that slips through shows up as "back". The draw list
 * tests build their own canvas and inspect one Collect call or the rect an Image draws into.
 * Canvas units equal pixels on the fixture's screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class RaycastRoutingTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas();
        back = &ImageBox(*root, "back", 0, 0, 500, 500);
    }

    std::string HitAt(float x, float y) {
        RaycastResult hit = events.Raycast({x, y});
        return hit.IsValid() ? hit.Object->Name() : "none";
    }

    EventSystem events;
    RectTransform* root = nullptr;
    Image* back = nullptr;
};

TEST_F(RaycastRoutingTest, TopmostTargetWinsAndNonTargetsPassThrough) {
    Image& front = ImageBox(*root, "front", 100, 100, 200, 200);
    EXPECT_EQ(HitAt(150, 150), "front");
    EXPECT_EQ(HitAt(50, 50), "back");
    EXPECT_EQ(HitAt(600, 600), "none");
    EXPECT_EQ(HitAt(300, 300), "back") << "the maximum edge belongs outside";

    // RaycastAll lists the hits from front to back. The size is asserted before all[1] is read,
    // since a shorter list would be indexed past its end.
    auto all = events.RaycastAll({150, 150});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Object->Name(), "back");

    front.SetRaycastTarget(false);
    EXPECT_EQ(HitAt(150, 150), "back");
    front.SetRaycastTarget(true);
    // Sibling order is draw order: moved to the back, it is hidden.
    front.GetGameObject().SetAsFirstSibling();
    EXPECT_EQ(HitAt(150, 150), "back");
}

TEST_F(RaycastRoutingTest, InactiveObjectsAndDisabledGraphicsAreIgnored) {
    Image& front = ImageBox(*root, "front", 100, 100, 200, 200);
    Image& child = ImageBox(front.GetRectTransform(), "child", 0, 0, 50, 50);
    EXPECT_EQ(HitAt(110, 110), "child");
    // Deactivating the parent takes the child out as well, while disabling the child's Image below
    // removes just that graphic and uncovers front.
    front.GetGameObject().SetActive(false);
    EXPECT_EQ(HitAt(110, 110), "back");
    front.GetGameObject().SetActive(true);
    child.SetEnabled(false);
    EXPECT_EQ(HitAt(110, 110), "front");
}

TEST_F(RaycastRoutingTest, CanvasGroupThatDoesNotBlockLetsTheSubtreeThrough) {
    RectTransform& holder = Box(*root, "holder", 0, 0, 500, 500);
    auto& group = holder.GetGameObject().AddComponent<CanvasGroup>();
    ImageBox(holder, "front", 100, 100, 200, 200);
    Image& island = ImageBox(holder, "island", 350, 350, 100, 100);
    auto& islandGroup = island.GetGameObject().AddComponent<CanvasGroup>();
    islandGroup.SetIgnoreParentGroups(true);

    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(150, 150), "back");
    EXPECT_EQ(HitAt(400, 400), "island") << "a group that ignores its parents decides for itself";
    islandGroup.SetIgnoreParentGroups(false);
    EXPECT_EQ(HitAt(400, 400), "back");
    // A disabled group has no say: front is hit again although the group is still set not to
    // block.
    group.SetEnabled(false);
    EXPECT_EQ(HitAt(150, 150), "front");
}

TEST_F(RaycastRoutingTest, MasksClipTargetsOutsideTheirRect) {
    RectTransform& panel = Box(*root, "panel", 0, 0, 200, 200);
    panel.GetGameObject().AddComponent<RectMask2D>();
    // Covers 150 to 350, but the panel's mask ends at 200, so (250, 250) lies inside the image and
    // still falls through to back.
    ImageBox(panel, "overhang", 150, 150, 200, 200);
    EXPECT_EQ(HitAt(180, 180), "overhang");
    EXPECT_EQ(HitAt(250, 250), "back");

    // Clipping follows the mask even when the canvas sorts on its own.
    auto& nested = MakeRect(panel, "nested", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).GetGameObject();
    // Full stretch with a zero size delta gives nested the panel's own 200 x 200 rect, so popup
    // covers the same area as overhang.
    auto& nestedCanvas = nested.AddComponent<engine::Canvas>();
    nestedCanvas.SetOverrideSorting(true);
    nestedCanvas.SetSortingOrder(5);
    ImageBox(*RectTransform::Of(nested), "popup", 150, 150, 200, 200);
    EXPECT_EQ(HitAt(180, 180), "popup");
    EXPECT_EQ(HitAt(250, 250), "back");
}

TEST_F(RaycastRoutingTest, HigherSortingCanvasIsHitFirstAndRotationIsRespected) {
    RectTransform& top = MakeCanvas("Top");
    // Order 1 beats the Later canvas, which is created afterwards and keeps its default order.
    top.GetGameObject().GetComponent<engine::Canvas>()->SetSortingOrder(1);
    ImageBox(top, "overlay", 0, 0, 100, 100);
    RectTransform& later = MakeCanvas("Later");
    ImageBox(later, "under", 0, 0, 100, 100);
    EXPECT_EQ(HitAt(50, 50), "overlay");

    Image& bar = ImageBox(*root, "bar", 0, 0, 200, 20);
    // With the pivot in the middle, the anchored position names the bar's centre. Turned by 90
    // degrees it covers x 690 to 710 and y 900 to 1100; unturned it would contain (790, 1000) and
    // miss (700, 1090).
    bar.GetRectTransform().SetPivot({0.5f, 0.5f});
    bar.GetRectTransform().SetAnchoredPosition({700, 1000});
    bar.GetRectTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(HitAt(700, 1090), "bar");
    EXPECT_EQ(HitAt(790, 1000), "none");
}

class UiDrawListTest : public ui_test::UiTest {};

// Two of the five images remain: hidden has zero alpha, outside starts at 100 + 500 = 600 while
// the mask ends at 300, and off is inactive.
TEST_F(UiDrawListTest, ItemsComeInDrawOrderWithGroupAlphaAndMaskClip) {
    RectTransform& root = MakeCanvas();
    Image& back = ImageBox(root, "back", 0, 0, 500, 500);
    back.SetColor({1, 0, 0, 0.8f});
    RectTransform& panel = Box(root, "panel", 100, 100, 200, 200);
    panel.GetGameObject().AddComponent<RectMask2D>();
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& inside = ImageBox(panel, "inside", 50, 50, 300, 300);
    Image& hidden = ImageBox(panel, "hidden", 0, 0, 10, 10);
    hidden.SetAlpha(0);
    ImageBox(panel, "outside", 500, 500, 10, 10);
    Image& off = ImageBox(root, "off", 0, 0, 10, 10);
    off.GetGameObject().SetActive(false);

    std::vector<UiDrawItem> items;
    UiDrawList::Collect(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Source, &back);
    EXPECT_FALSE(items[0].Clipped);
    EXPECT_FLOAT_EQ(items[0].Tint.a, 0.8f);
    EXPECT_EQ(items[1].Source, &inside);
    EXPECT_FLOAT_EQ(items[1].Tint.a, 0.5f);
    EXPECT_TRUE(items[1].Clipped);
    EXPECT_EQ(items[1].ClipRect, (Rect{100, 100, 200, 200}));
    // Corners are not cut to the clip rect: the top-right one is at 100 + 50 + 300 = 450, though
    // clipping ends at 300.
    EXPECT_FLOAT_EQ(items[1].Corners[2].x, 450);
    EXPECT_FLOAT_EQ(items[1].Corners[2].y, 450);
}

}  // namespace

namespace {

// The fitted size is the largest one with the sprite's 2:1 shape, and the pivot divides the spare
// room. In the centred 100 x 100 rect the band is 100 x 50, so its y is -50 + 0.5 * 50 = -25.
TEST_F(UiDrawListTest, PreserveAspectFitsTheSpriteInsideTheRectAboutThePivot) {
    RectTransform& root = MakeCanvas();
    Image& image = ImageBox(root, "icon", 0, 0, 100, 100);
    auto sprite = std::make_shared<Sprite>();
    sprite->TextureRect = {0, 0, 200, 100};
    image.SetSprite(sprite);
    EXPECT_EQ(image.DrawRect(), (Rect{0, 0, 100, 100})) << "stretched unless asked";
    image.SetPreserveAspect(true);
    struct Case {
        Vector2 size, pivot;
        Rect expected;
    };
    const Case cases[] = {
        {{100, 100}, {0.5f, 0.5f}, {-50, -25, 100, 50}},  // wide sprite: full width, centred band
        {{100, 100}, {0, 0}, {0, 0, 100, 50}},            // held at the pivot's side
        {{400, 100}, {0.5f, 0.5f}, {-100, -50, 200, 100}},  // wide rect: full height
    };
    for (const Case& c : cases) {
        image.GetRectTransform().SetSizeDelta(c.size);
        image.GetRectTransform().SetPivot(c.pivot);
        EXPECT_EQ(image.DrawRect(), c.expected) << c.size.x << " " << c.pivot.x;
    }
    // The preferred width is the sprite's own 200, not the 400 that the last case left on the
    // rect.
    EXPECT_FLOAT_EQ(image.PreferredWidth(), 200);
}

}  // namespace
