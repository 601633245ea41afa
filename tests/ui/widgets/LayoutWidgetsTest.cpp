/*
 * Checks layout and text widgets against sizes worked out by hand, each on a small tree of its
 * own. Some widgets act by themselves and are stepped with Frames. Others are called directly with
 * a chosen time step, which turns easing and blinking into fixed numbers. Several tests first
 * write a value the widget would never produce, to tell "left alone" from "written again".
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LayoutComponents.h"
#include "ui/widgets/TextWidgets.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

using engine::Vector2;

class LayoutWidgets : public ui_widgets_test::WidgetTest {};

TEST_F(LayoutWidgets, GridStretcherSharesTheViewportAmongTheVisibleCells) {
    auto& viewport = Node("viewport", {1000, 600});
    auto& list = Node("list", {10, 10}, &viewport);
    auto& grid = list.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({50, 80});
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    auto& stretcher = list.AddComponent<GridCellsStretcher>();
    stretcher._grid = engine::Handle<engine::GridLayoutGroup>(&grid);
    stretcher._viewportRect = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(viewport));

    Frames(1);
    EXPECT_FALSE(stretcher.IsExecuted());  // one frame late, once the layout has sizes
    Frames(1);
    EXPECT_TRUE(stretcher.IsExecuted());
    // The viewport's width of 1000 is shared by the default visible count, which gives four cells
    // of 250. The height of 80 is not touched.
    EXPECT_EQ(grid.CellSize(), Vector2(250, 80));

    stretcher.useGridConstraint = true;
    grid.SetConstraintCount(3);
    stretcher.Execute();
    // The grid's own constraint count now divides the width in place of the visible count: 1000 /
    // 3.
    EXPECT_NEAR(grid.CellSize().x, 333.33f, 0.01f);

    stretcher.useVertical = true;
    stretcher.RecalculateGrid(900, engine::RectTransform::Of(Node("donor", {600, 10})));
    EXPECT_EQ(grid.CellSize(), Vector2(200, 200));

    // No visible items to share the width: the cells stay instead of dividing by zero.
    stretcher.useGridConstraint = false;
    stretcher.visibleItemsCount = 0;
    // The grid still holds 200 by 200 from the call before, so an unchanged size shows that
    // nothing was written.
    stretcher.Execute();
    EXPECT_EQ(grid.CellSize(), Vector2(200, 200));
}

TEST_F(LayoutWidgets, CellSizeUpdaterFillsItsRectByColumnsOrRows) {
    auto& go = Node("grid", {1000, 500});
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.SetSpacing({10, 20});
    grid.SetPadding({20, 20, 10, 10});
    grid.SetConstraintCount(3);
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // A size of 1 by 1 shows which side gets written: by columns only the width may change.
    grid.SetCellSize({1, 1});
    auto& updater = go.AddComponent<GridLayoutCellSizeUpdater>();
    Frames(1);
    // The 60 is the left and right padding, 20 + 20, plus the two gaps of 10 between three
    // columns. That leaves 333.33 - 20 = 313.33 for each cell.
    EXPECT_NEAR(grid.CellSize().x, 1000.f / 3 - 60.f / 3, 0.01f);
    EXPECT_EQ(grid.CellSize().y, 1);

    updater.DoRect = true;
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    updater.UpdateCellSize();
    // By rows the 60 is made up of the top and bottom padding, 10 + 10, and two gaps of 20, so the
    // height is 166.67 - 20 = 146.67. DoRect then gives the width the same value.
    EXPECT_NEAR(grid.CellSize().y, 500.f / 3 - 60.f / 3, 0.01f);
    EXPECT_EQ(grid.CellSize().x, grid.CellSize().y);
}

TEST_F(LayoutWidgets, VerticalGridPaddingFromWidthAndDensityNeverDividesByZero) {
    EXPECT_EQ(VerticalGridUpdater::PaddingFor(1080, 400), 15);
    const int fallback = VerticalGridUpdater::PaddingFor(1080, VerticalGridUpdater::DefaultDpi);
    EXPECT_EQ(fallback, 37);
    // A density of zero, below zero or NaN counts as the default one. NaN needs its own care,
    // because a test such as "dpi <= 0" is false for it.
    for (float dpi : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(VerticalGridUpdater::PaddingFor(1080, dpi), fallback) << dpi;

    engine::Screen::SetSize(1080, 1920);
    // Takes the same fallback through the component, which has to read width and density from the
    // screen.
    engine::Screen::SetDpi(0);
    auto& go = Node("row");
    auto& group = go.AddComponent<engine::HorizontalLayoutGroup>();
    go.AddComponent<VerticalGridUpdater>();
    Frames(1);
    EXPECT_EQ(group.Padding().Left, fallback);
}

TEST_F(LayoutWidgets, ListHeightFollowsTheChildCountOnlyWhenItChanges) {
    auto& list = Node("list", {800, 0});
    list.AddComponent<engine::VerticalLayoutGroup>().SetSpacing(10);
    auto& holder = Node("holder");
    // Inactive until the window and the row height are set, so the controller does not start
    // without them.
    holder.SetActive(false);
    auto& wired = holder.AddComponent<ScrolWindowController>();
    wired.scrollWindow = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(list));
    wired.childHeight = 100;
    holder.SetActive(true);

    for (int i = 0; i < 3; ++i) Node("row", {800, 100}, &list);
    Frames(1);
    auto* rect = engine::RectTransform::Of(list);
    // Three rows of 100 and the two gaps of 10 between them.
    EXPECT_EQ(rect->SizeDelta().y, 320);
    // A height the controller would not compute: if it survives the next frame, the controller saw
    // the same count and wrote nothing.
    rect->SetSizeDelta({800, 999});
    Frames(1);
    EXPECT_EQ(rect->SizeDelta().y, 999);  // same count: untouched

    // Goes from the last child down, because each DestroyImmediate shortens the list at once and
    // would shift the indexes still to come.
    for (int i = list.ChildCount() - 1; i >= 0; --i) engine::DestroyImmediate(list.GetChild(i));
    Frames(1);
    EXPECT_EQ(rect->SizeDelta().y, 0);  // not minus one spacing
}

TEST_F(LayoutWidgets, RestrictorEasesPulledContentBackUnlessDraggedOrHinting) {
    auto& viewport = Node("viewport", {800, 1000});
    auto& content = Node("content", {800, 2000}, &viewport);
    auto& scroll = Node("scroll").AddComponent<ScrollRectRestrictor>();
    scroll.SetViewport(engine::RectTransform::Of(viewport));
    scroll.SetContent(engine::RectTransform::Of(content));
    scroll.useCustomMovementTypeLogic = true;
    auto* rect = engine::RectTransform::Of(content);

    rect->SetAnchoredPosition({0, -100});  // past the top
    scroll.Restrict(0.05f);                // power 10: half the way
    // The share of the way is time times power, 0.05 * 10 = 0.5, so -100 moves to -50.
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, -50));

    bool hinting = true;
    // The function is asked on each Restrict. It captures hinting by reference, so changing the
    // variable is enough to let the content move again.
    scroll._hintSequenceBehavour = [&] { return hinting; };
    scroll.Restrict(0.05f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, -50));
    hinting = false;

    rect->SetAnchoredPosition({0, 3000});  // past the bottom: back to the content's height - 84.5
    // Time 1 times power 10 is more than the whole way, so the move has to be capped at the
    // target, 1915.5, and not shoot past it.
    scroll.Restrict(1);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 2000 - 84.5f);

    scroll.useCustomMovementTypeLogic = false;
    rect->SetAnchoredPosition({0, -100});
    // The same step would bring the content all the way back with the custom logic on; with it off
    // the content stays where it was put.
    scroll.Restrict(1);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, -100));
}

TEST_F(LayoutWidgets, TabLabelColoursFollowTheSelection) {
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1}, gold{1, 0.8f, 0.2f, 1};
    auto& switcher = Node("tabs").AddComponent<SwitchFontColor>();
    switcher.unselecColor = grey;
    switcher.selectColor = gold;
    auto& first = Node("first");
    auto& firstLabel = Node("label", {10, 10}, &first).AddComponent<engine::Text>();
    auto& second = Node("second");
    auto& secondLabel = Node("label", {10, 10}, &second).AddComponent<engine::Text>();

    switcher.OnSelected(&first);
    EXPECT_EQ(firstLabel.GetColor(), gold);
    switcher.OnSelected(&second);
    EXPECT_EQ(firstLabel.GetColor(), grey);
    EXPECT_EQ(secondLabel.GetColor(), gold);
    // White is neither of the switcher's colours, so it can only survive if selecting the same tab
    // again writes nothing.
    secondLabel.SetColor(engine::Color::White());
    switcher.OnSelected(&second);  // already selected: nothing
    EXPECT_EQ(secondLabel.GetColor(), engine::Color::White());
    // A tab without a label still counts as a selection: the old label goes back to grey, though
    // there is nothing to turn gold.
    switcher.OnSelected(&Node("no label"));
    EXPECT_EQ(secondLabel.GetColor(), grey);
}

TEST_F(LayoutWidgets, CaretShowsOnAnEmptyOrZeroInputAndBlinksBetweenItsLimits) {
    auto& input = Node("input").AddComponent<engine::Text>();
    auto& go = Node("caret");
    go.SetActive(false);
    auto& caretImage = go.AddComponent<engine::Image>();
    auto& caret = go.AddComponent<BlinkingCaret>();
    caret.inputField = engine::Handle<engine::Text>(&input);
    go.SetActive(true);
    // The input has no text yet, so the caret shows as soon as it is enabled.
    EXPECT_TRUE(caretImage.Enabled());
    // "05" hides the caret although it begins with a zero: the whole text has to be "0" or empty.
    for (const auto& [text, shown] : {std::pair{"12", false}, {"0", true}, {"", true}, {"05", false}}) {
        input.SetText(text);
        caret.OnInputFieldValueChanged();
        EXPECT_EQ(caretImage.Enabled(), shown) << text;
    }

    caretImage.SetAlpha(1);
    std::vector<float> alphas;
    for (int i = 0; i < 6; ++i) {
        caret.Blink(0.1f);
        alphas.push_back(caretImage.GetAlpha());
    }
    // Each call with 0.1 moves the alpha by 0.4. After 0.6 and 0.2 the next step would reach -0.2,
    // so it is held at 0 and the direction turns. On the way up, 0.4 and 0.8 are followed by 1.2,
    // held at 1.
    const std::vector<float> expected{0.6f, 0.2f, 0.0f, 0.4f, 0.8f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << i;
    input.SetEnabled(false);
    // The alpha stands at its upper limit and the next step would take it down to 0.6, so staying
    // at 1 shows that a disabled input stops the blinking.
    caret.Blink(0.1f);
    EXPECT_NEAR(caretImage.GetAlpha(), 1.0f, 1e-5f);
}

}  // namespace
