/*
 * Checks how layout groups place and size their children under a canvas. Each test builds a small
 * tree, gives the children minimum, preferred or flexible sizes, runs a layout pass and compares
 * the resulting rectangles. Most tests force the pass directly; the later ones go through a canvas
 * update or a whole frame. World coordinates start at the bottom left with y growing upwards, so
 * the first child of a column has the largest y.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class LayoutGroupTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas();
    }

    // Adds a box whose layout element sets widths only. Its own size matters just where the group
    // does not control it, as with the height of 40.
    RectTransform& Child(RectTransform& parent, const std::string& name, float minWidth, float preferredWidth,
                         Vector2 size = {10, 40}) {
        RectTransform& rect = Box(parent, name, 0, 0, size.x, size.y);
        auto& element = rect.GetGameObject().AddComponent<LayoutElement>();
        element.SetMinWidth(minWidth);
        element.SetPreferredWidth(preferredWidth);
        return rect;
    }

    // Compares position and size with a small tolerance, as layout sums are floats, and names the
    // rectangle in a failure.
    static void ExpectWorld(const RectTransform& rect, Rect expected) {
        Rect r = rect.WorldRect();
        EXPECT_NEAR(r.XMin(), expected.XMin(), 1e-3f) << rect.Name();
        EXPECT_NEAR(r.YMin(), expected.YMin(), 1e-3f) << rect.Name();
        EXPECT_NEAR(r.width, expected.width, 1e-3f) << rect.Name();
        EXPECT_NEAR(r.height, expected.height, 1e-3f) << rect.Name();
    }

    RectTransform* root = nullptr;
};

TEST_F(LayoutGroupTest, HorizontalGroupSharesSurplusAndSkipsIgnoredAndInactiveChildren) {
    RectTransform& row = Box(*root, "row", 0, 0, 500, 100);
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: 10 and 20 come off the width, 5 and 15 off the
    // height, which leaves 80 for the children, starting at y 15.
    group.SetPadding({10, 20, 5, 15});
    group.SetSpacing(10);
    RectTransform& a = Child(row, "a", 50, 100);
    RectTransform& b = Child(row, "b", 50, 100);
    RectTransform& ignored = Child(row, "ignored", 50, 100);
    ignored.GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform& inactive = Child(row, "inactive", 50, 100);
    inactive.GetGameObject().SetActive(false);
    RectTransform& c = Child(row, "c", 50, 100);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);

    // 500 - 30 padding - 20 spacing = 450 shared by three force-expanded children.
    ExpectWorld(a, {10, 15, 150, 80});
    // Each child starts after the previous one plus the spacing: 10 + 150 + 10 = 170.
    ExpectWorld(b, {170, 15, 150, 80});
    ExpectWorld(c, {330, 15, 150, 80});
    ExpectWorld(ignored, {0, 0, 10, 40});
    // Totals are padding, child widths and two gaps; the ignored and inactive children add neither
    // width nor a gap.
    EXPECT_FLOAT_EQ(group.MinWidth(), 30 + 150 + 20);
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 30 + 300 + 20);
}

TEST_F(LayoutGroupTest, HorizontalGroupWithoutExpansionAlignsTheBlock) {
    RectTransform& row = Box(*root, "row", 0, 0, 500, 100);
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({10, 20, 5, 15});
    group.SetSpacing(10);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildControlHeight(false);
    // The padded width is 470 and the block takes 320. Half of the remaining 150 plus the left
    // padding of 10 puts the first child at x 85.
    group.SetChildAlignment(TextAnchor::LowerCenter);
    RectTransform& a = Child(row, "a", 50, 100);
    RectTransform& b = Child(row, "b", 50, 100);
    RectTransform& c = Child(row, "c", 50, 100);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);

    // The 320-wide block is centred in the padded row and sits on the bottom padding;
    // heights are the children's own.
    ExpectWorld(a, {85, 15, 100, 40});
    ExpectWorld(b, {195, 15, 100, 40});
    ExpectWorld(c, {305, 15, 100, 40});
}

TEST_F(LayoutGroupTest, ChildrenShrinkFromPreferredTowardsMinimumWhenSpaceIsShort) {
    struct Case {
        float rowWidth;
        float childWidth;
    };
    // Minimum total 200 (3 x 50 + padding 30 + spacing 20), preferred total 350.
    const Case cases[] = {{150, 50}, {200, 50}, {275, 75}, {350, 100}, {600, 100}};
    // Between the two totals the children grow in proportion: a row of 275 is halfway from 200 to
    // 350, so each gets 50 + 0.5 x 50 = 75. Below 200 they keep their minimum and overflow the
    // row; above 350 they stay at 100 because expansion is off.
    for (const Case& c : cases) {
        RectTransform& row = Box(*root, "row", 0, 0, c.rowWidth, 100);
        auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group.SetPadding({10, 20, 0, 0});
        group.SetSpacing(10);
        group.SetChildForceExpandWidth(false);
        Child(row, "a", 50, 100);
        // This is the middle child, so its left edge also proves the width given to the one before
        // it.
        RectTransform& last = Child(row, "b", 50, 100);
        Child(row, "c", 50, 100);
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        EXPECT_NEAR(last.Size().x, c.childWidth, 1e-3f) << "row " << c.rowWidth;
        EXPECT_NEAR(last.WorldRect().XMin(), 10 + c.childWidth + 10, 1e-3f) << "row " << c.rowWidth;
        DestroyImmediate(&row.GetGameObject());
    }
}

TEST_F(LayoutGroupTest, VerticalGroupGivesExtraHeightByFlexibleWeight) {
    RectTransform& column = Box(*root, "column", 0, 0, 300, 600);
    auto& group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpandHeight(false);
    // A negative weight counts as not set, so the first row gets no share of the spare height.
    const float flexible[] = {-1, 1, 2};
    std::vector<RectTransform*> rows;
    for (float f : flexible) {
        RectTransform& r = Box(column, "row", 0, 0, 10, 10);
        auto& e = r.GetGameObject().AddComponent<LayoutElement>();
        e.SetPreferredHeight(100);
        e.SetFlexibleHeight(f);
        rows.push_back(&r);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // 300 spare: one share to the second row, two to the third; from the top down.
    ExpectWorld(*rows[0], {0, 500, 300, 100});
    // One share is 300 / 3 = 100, so this row is 200 high and its bottom lies at 600 - 100 - 200 =
    // 300.
    ExpectWorld(*rows[1], {0, 300, 300, 200});
    ExpectWorld(*rows[2], {0, 0, 300, 300});

    // A disabled layout element stops counting.
    rows[2]->GetGameObject().GetComponent<LayoutElement>()->SetEnabled(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_NEAR(rows[2]->Size().y, 0, 1e-3f);
    // The third row now asks for nothing, leaving 600 - 200 = 400 spare. The second row holds the
    // only weight and takes it all: 100 + 400 = 500.
    EXPECT_NEAR(rows[1]->Size().y, 500, 1e-3f);
}

TEST_F(LayoutGroupTest, GridPlacesCellsByConstraintCornerAndSpacing) {
    RectTransform& box = Box(*root, "grid", 0, 0, 400, 400);
    auto& grid = box.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetPadding({10, 0, 20, 0});
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&Box(box, "cell", 0, 0, 1, 1));
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);

    ExpectWorld(*cells[0], {10, 330, 100, 50});
    // Cells fill a row before starting the next. Index 4 is column 1 of row 1: x is 10 + 110 = 120
    // and y is 400 - 20 - 55 - 50 = 275.
    ExpectWorld(*cells[4], {120, 275, 100, 50});
    ExpectWorld(*cells[6], {10, 220, 100, 50});
    // Seven cells in three columns need three rows. A step includes the spacing, so one gap is
    // taken off after the last row, and likewise after the last column.
    EXPECT_FLOAT_EQ(grid.PreferredHeight(), 20 + 3 * 55 - 5);
    EXPECT_FLOAT_EQ(grid.PreferredWidth(), 10 + 3 * 110 - 10);

    grid.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // The first cell moves to the last column, 10 + 2 x 110 = 230, while the block as a whole
    // stays at the left.
    ExpectWorld(*cells[0], {230, 330, 100, 50});

    // Flexible: as many columns as fit (400 - 10 padding fits three 110-wide steps).
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    grid.SetConstraint(GridLayoutGroup::Constraint::Flexible);
    grid.SetCellSize({120, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // A step is now 130 wide and the last cell needs no gap, so (390 + 10) / 130 still allows
    // three columns and index 3 opens the second row.
    ExpectWorld(*cells[3], {10, 275, 120, 50});

    // A count below one (bad template data) is used as one, and said so.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(0);
    EXPECT_EQ(grid.ConstraintCount(), 1);
    // Stops here unless exactly one message was logged, since the next line reads the first entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("constraint count 0"), std::string::npos);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // With a single column, index 6 sits in the seventh row, which puts its bottom at y 0.
    ExpectWorld(*cells[6], {10, 400 - 20 - 6 * 55 - 50, 120, 50});
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredOrMinimumSize) {
    struct Case {
        ContentSizeFitter::FitMode mode;
        float height;
    };
    // Padding 5 + 5 and spacing 10 around three rows of min 20, preferred 40.
    const Case cases[] = {{ContentSizeFitter::FitMode::PreferredSize, 150},
                          {ContentSizeFitter::FitMode::MinSize, 90},
                          {ContentSizeFitter::FitMode::Unconstrained, 777}};
    // The preferred height is 10 + 3 x 40 + 2 x 10 = 150 and the minimum is 10 + 3 x 20 + 2 x 10 =
    // 90. Unconstrained leaves the 777 the rectangle was made with.
    for (const Case& c : cases) {
        // Anchored across the full width at the top with its pivot on the top edge, so a change of
        // height moves only the bottom edge.
        RectTransform& content = MakeRect(*root, "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 777});
        auto& group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
        group.SetPadding({0, 0, 5, 5});
        group.SetSpacing(10);
        group.SetChildForceExpandHeight(false);
        for (int i = 0; i < 3; ++i) {
            auto& e = Box(content, "row", 0, 0, 1, 1).GetGameObject().AddComponent<LayoutElement>();
            e.SetMinHeight(20);
            e.SetPreferredHeight(40);
        }
        content.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(c.mode);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(content.Size().y, c.height, 1e-3f) << static_cast<int>(c.mode);
        // The top edge stays where the pivot holds it.
        EXPECT_NEAR(content.WorldRect().YMax(), 1920, 1e-3f);
        // Only the vertical fit is set, so the width still follows the parent.
        EXPECT_NEAR(content.Size().x, 1080, 1e-3f);
        // Each case starts with a fresh rectangle, so this one must be gone before the next is
        // made.
        DestroyImmediate(&content.GetGameObject());
    }
}

TEST_F(LayoutGroupTest, ChangesAreLaidOutOncePerFrameNotImmediately) {
    RectTransform& row = Box(*root, "row", 0, 0, 500, 100);
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Child(row, "a", 0, 100);
    RectTransform& b = Child(row, "b", 0, 100);
    Frames(1);
    EXPECT_NEAR(b.WorldRect().XMin(), 100, 1e-3f);

    group.SetSpacing(20);
    // Changing the spacing only asks for a new layout; positions read in the same frame are still
    // the old ones.
    EXPECT_NEAR(b.WorldRect().XMin(), 100, 1e-3f) << "laid out before the frame ended";
    Frames(1);
    EXPECT_NEAR(b.WorldRect().XMin(), 120, 1e-3f);

    // A child added, or one switched off, is noticed by the next frame.
    RectTransform& c = Child(row, "c", 0, 100);
    a.GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_NEAR(b.WorldRect().XMin(), 0, 1e-3f);
    // With the first child off, the second moves to 0 and the new one follows at 100 + 20 = 120.
    EXPECT_NEAR(c.WorldRect().XMin(), 120, 1e-3f);
    // The layout pass must not leave a request of its own behind, or the row would be laid out
    // again in later frames without any change.
    EXPECT_FALSE(LayoutRebuilder::HasPending());
}

}  // namespace
