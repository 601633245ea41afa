/*
 * Checks the arithmetic that turns anchors, pivot, position and size delta into rects, corners and
 * offsets, and the way a root canvas scales to the screen. The RectTransform tests hang their
 * rects under a plain parent without a canvas, so the expected world numbers follow from that
 * parent alone. The canvas tests set the screen size, then compare the scale factor with the size
 * in canvas units and in pixels.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UiTest {
protected:
    // A root rect 400 x 200 centred on (1000, 500): world x 800..1200, y 400..600.
    RectTransform& Parent() {
        // Having no parent, this rect has nothing to stretch against: its size delta is its full
        // size and its anchored position is its world position.
        auto& go = GameObject::Create("Parent");
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetSizeDelta({400, 200});
        rect.SetAnchoredPosition({1000, 500});
        return rect;
    }
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// On each axis the size is the anchor span times the parent's size, plus the size delta. The
// "partial stretch" width is 0.5 * 400 + 10 = 210. The local rect starts at minus pivot times
// size, because the pivot is the local origin. Offsets measure the rect's corners from its
// anchors: for "off-centre pivot" the minimum x is 40 - 0.25 * 200 = -10 and the maximum is 40 +
// 0.75 * 200 = 190.
TEST_F(RectTransformTest, AnchorsPivotAndPositionGiveRectCornersAndOffsets) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect local;
        Vector2 worldMin, worldMax;
        Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
         {-50, -25, 100, 50}, {950, 475}, {1050, 525}, {-50, -25}, {50, 25}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {0, 0, 100, 50}, {810, 420}, {910, 470}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
         {-100, -50, 100, 50}, {1090, 530}, {1190, 580}, {-110, -70}, {-10, -20}},
        {"full stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40},
         {-190, -80, 380, 160}, {810, 420}, {1190, 580}, {10, 20}, {-10, -20}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30},
         {-200, -30, 400, 30}, {800, 560}, {1200, 590}, {0, -40}, {0, -10}},
        {"off-centre pivot", {.5f, .5f}, {.5f, .5f}, {.25f, .75f}, {40, 0}, {200, 100},
         {-50, -75, 200, 100}, {990, 425}, {1190, 525}, {-10, -75}, {190, 25}},
        {"partial stretch", {.25f, 0}, {.75f, .5f}, {0, 0}, {5, 5}, {10, 0},
         {0, 0, 210, 100}, {905, 405}, {1115, 505}, {5, 5}, {15, 5}},
    };
    RectTransform& parent = Parent();
    for (const Case& c : cases) {
        RectTransform& rect = MakeRect(parent, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        Rect local = rect.GetRect();
        ExpectNear(local.Position(), c.local.Position(), std::string(c.name) + " rect position");
        ExpectNear(local.Size(), c.local.Size(), std::string(c.name) + " rect size");
        // Filled clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right.
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        ExpectNear(corners[0].XY(), c.worldMin, std::string(c.name) + " bottom-left");
        ExpectNear(corners[1].XY(), {c.worldMin.x, c.worldMax.y}, std::string(c.name) + " top-left");
        ExpectNear(corners[2].XY(), c.worldMax, std::string(c.name) + " top-right");
        ExpectNear(corners[3].XY(), {c.worldMax.x, c.worldMin.y}, std::string(c.name) + " bottom-right");
        ExpectNear(rect.OffsetMin(), c.offsetMin, std::string(c.name) + " offset min");
        ExpectNear(rect.OffsetMax(), c.offsetMax, std::string(c.name) + " offset max");

        // The same rect reached through the offsets from somewhere else.
        RectTransform& viaOffsets = MakeRect(parent, "again", c.anchorMin, c.anchorMax, c.pivot, {333, -77}, {12, 900});
        // The starting position and size are unrelated to the case, so both must be replaced.
        // Setting one offset has to leave the other in place; together they give the size delta as
        // maximum minus minimum, and the position as minimum plus pivot times size delta. For "top
        // bar" that is y = -40 + 1 * 30 = -10.
        viaOffsets.SetOffsetMin(c.offsetMin);
        viaOffsets.SetOffsetMax(c.offsetMax);
        ExpectNear(viaOffsets.AnchoredPosition(), c.position, std::string(c.name) + " position via offsets");
        ExpectNear(viaOffsets.SizeDelta(), c.sizeDelta, std::string(c.name) + " size delta via offsets");
    }
}

TEST_F(RectTransformTest, WorldCornersFollowParentScaleAndRotation) {
    RectTransform& parent = Parent();
    parent.SetLocalScale({2, 2, 1});
    RectTransform& moved = MakeRect(parent, "moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 50});
    Vector3 c[4];
    // The parent scales about its pivot at (1000, 500), so the child's offset of 10 becomes 20 and
    // its half size of 50 x 25 becomes 100 x 50.
    moved.GetWorldCorners(c);
    ExpectNear(c[0].XY(), {1020 - 100, 500 - 50}, "scaled bottom-left");
    ExpectNear(c[2].XY(), {1020 + 100, 500 + 50}, "scaled top-right");
    ExpectNear(moved.Position().XY(), {1020, 500}, "scaled pivot");
    EXPECT_FLOAT_EQ(moved.LossyScale().x, 2);

    RectTransform& turned = MakeRect(parent, "turned", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
    turned.SetLocalEulerAngles({0, 0, 90});
    // Indices stay with the local corners: the bottom-left (-50, -25) turns to (25, -50) and
    // doubles to (50, -100), which puts it at the lower right in the world.
    turned.GetWorldCorners(c);
    // A quarter turn counter-clockwise: local (x, y) goes to (-y, x), then the parent's scale.
    ExpectNear(c[0].XY(), {1000 + 50, 500 - 100}, "rotated bottom-left");
    ExpectNear(c[2].XY(), {1000 - 50, 500 + 100}, "rotated top-right");
    // WorldRect is the upright box around the corners: 100 x 50 turned is 50 x 100, then doubled.
    ExpectNear(turned.WorldRect().Size(), {100, 200}, "rotated bounds");

    Vector3 back = turned.InverseTransformPoint(c[0]);
    ExpectNear(back.XY(), {-50, -25}, "inverse transform");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdgeInsets) {
    RectTransform& parent = Parent();
    RectTransform& stretched = MakeRect(parent, "s", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40});
    // The anchors stay put, so the size delta absorbs the change: 300 - 400 = -100. The height
    // keeps its 200 - 40 = 160.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(stretched.Size().x, 300);
    EXPECT_FLOAT_EQ(stretched.SizeDelta().x, -100);
    EXPECT_FLOAT_EQ(stretched.Size().y, 160);

    RectTransform& top = MakeRect(parent, "t", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    // The inset runs inwards from the named edge. The parent's top is at 600, so the rect ends at
    // 590; its left is at 800, so an inset of 30 starts at 830.
    top.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    EXPECT_FLOAT_EQ(top.WorldRect().YMax(), 590);
    EXPECT_FLOAT_EQ(top.WorldRect().height, 50);
    top.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 60);
    EXPECT_FLOAT_EQ(top.WorldRect().XMin(), 830);
    EXPECT_FLOAT_EQ(top.WorldRect().width, 60);
}

TEST_F(RectTransformTest, SetParentKeepsOrDropsTheWorldPlacement) {
    RectTransform& scaled = Parent();
    scaled.SetLocalScale({2, 2, 1});
    auto& otherGo = GameObject::Create("Other");
    RectTransform& other = otherGo.AddComponent<RectTransform>();
    other.SetSizeDelta({100, 100});
    other.SetAnchoredPosition({100, 100});

    RectTransform& kept = MakeRect(scaled, "kept", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 50});
    // Taken before the move, since WorldRect depends on the current parent.
    Rect before = kept.WorldRect();
    ASSERT_TRUE(kept.SetParent(&other, true));
    EXPECT_EQ(kept.GetGameObject().Parent(), &otherGo);
    ExpectNear(kept.WorldRect().Position(), before.Position(), "kept position");
    ExpectNear(kept.WorldRect().Size(), before.Size(), "kept size");
    // The old parent doubled this rect and the new one does not, so the local scale has to take
    // over the factor of 2 to keep the world size.
    EXPECT_FLOAT_EQ(kept.LocalScale().x, 2);

    RectTransform& dropped = MakeRect(scaled, "dropped", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 50});
    ASSERT_TRUE(dropped.SetParent(&other, false));
    ExpectNear(dropped.AnchoredPosition(), {10, 20}, "local placement kept");
    // The same local (10, 20) is now measured from the centre of the new parent at (100, 100).
    ExpectNear(dropped.Position().XY(), {110, 120}, "world moved with the new parent");
}

class UiCanvasTest : public ui_test::UiTest {};

TEST_F(UiCanvasTest, RootCanvasScalesReferenceUnitsToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 size;
    };
    // The expected scales compare the screen with a 1080 x 1920 reference. At match 0.5 the width
    // and height ratios are blended as a geometric mean: 1920 x 1080 gives 16/9 and 9/16, whose
    // product is 1, where a plain average would give about 1.17. The canvas size is the screen
    // size divided by the scale, so 1080 x 960 at 0.5 becomes 2160 x 1920.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1, {1080, 1920}},
        {540, 960, 0.5f, 0.5f, {1080, 1920}},
        {1920, 1080, 0.5f, 1, {1920, 1080}},  // as much wider as it is shorter
        {1080, 960, 1, 0.5f, {2160, 1920}},   // matches the height
        {1080, 960, 0, 1, {1080, 960}},       // matches the width
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        RectTransform& root = MakeCanvas();
        auto& canvas = *root.GetGameObject().GetComponent<engine::Canvas>();
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(root.Size().x, c.size.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(root.Size().y, c.size.y, 0.01f) << c.width << "x" << c.height;
        // A full-screen child covers the screen's pixels exactly.
        RectTransform& full = MakeRect(root, "full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        Rect world = full.WorldRect();
        EXPECT_NEAR(world.x, 0, 0.01f);
        EXPECT_NEAR(world.y, 0, 0.01f);
        EXPECT_NEAR(world.width, float(c.width), 0.01f);
        EXPECT_NEAR(world.height, float(c.height), 0.01f);
        // Removed at once so that the next pass does not start with this canvas still in the
        // scene.
        DestroyImmediate(&root.GetGameObject());
    }
}

TEST_F(UiCanvasTest, ScreenResizeIsPickedUpBeforeLayout) {
    RectTransform& root = MakeCanvas();
    Screen::SetSize(540, 960);
    // The canvas was built for the earlier screen; the forced update makes it take the new size,
    // giving 540 / 1080 = 0.5.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(root.GetGameObject().GetComponent<engine::Canvas>()->ScaleFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(root.WorldRect().width, 540, 0.01f);
    EXPECT_EQ(Screen::SafeArea(), (engine::Rect{0, 0, 540, 960}));
}

}  // namespace
