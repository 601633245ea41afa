/*
 * Plays one crafting purchase through the real main screen, from the recipe cell to the resources
 * strip. SetUp installs the strip under the screen root; the test then sets stock, opens the
 * window, taps the first recipe and buys. Frames are run between the steps because panels, strip
 * and slide change over time, so the waits are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/crafting/CraftingWindow.h"
#include "screens/resources/ResourceCells.h"
#include "screens/resources/ResourcesPanel.h"
#include "screens/resources/ResourcesStrip.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

// The shipped kingdom, main screen, crafting window and resources strip.
class CraftingWindowTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        KeepScreenClassesLinked();
        ASSERT_TRUE(InstallResourcesPanel(*root));
        strip = root->GetComponentInChildren<ResourcesPanelBehaviour>(true);
        ASSERT_NE(strip, nullptr);
    }
    void Shot(const char* name) {
        engine::Canvas::ForceUpdateCanvases();
        // Screenshots are written when this variable names a folder; without it the call just
        // updates the canvases.
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / name, engine::ImageFormat::Png);
    }
    template <typename T>
    std::vector<T*> Live() {
        // Objects marked for destruction can still be found in the tree, so they are filtered out;
        // otherwise a closing panel would be counted beside its successor.
        std::vector<T*> live;
        for (T* item : root->GetComponentsInChildren<T>(false))
            if (!item->GetGameObject().IsDestroyPending()) live.push_back(item);
        return live;
    }

    ResourcesPanelBehaviour* strip = nullptr;
};

TEST_F(CraftingWindowTest, ATapOnTheFirstRecipeCraftsPlanksAndTheStripShowsThemOnItsCraftedPage) {
    // These counts must be set before the window is shown, since the recipe list is read from what
    // it then displays.
    SetCount("!workshop", 1);
    SetCount("!Crafting_tab", 1);
    SetCount("!workbench", 1);
    SetCount("wood", 40);
    host->ShowWindow("CraftingWindow");
    Frames(3);
    std::vector<std::string> recipes;
    for (auto* cell : Live<BuildingSetter>())
        if (cell->CurrentModification()) recipes.push_back(cell->CurrentModification()->Id);
    EXPECT_EQ(recipes, std::vector<std::string>{"craft_plank"}) << "only the recipes open now";
    ASSERT_FALSE(recipes.empty());

    Tap(Live<BuildingSetter>().front()->GetGameObject());
    Frames(30);
    auto panels = Live<CraftingHintController>();
    ASSERT_EQ(panels.size(), 1u);
    Shot("crafting-panel.png");
    panels.front()->OnBuy();
    // Two crafts at 4 wood each take 8 of the 40, leaving 32.
    EXPECT_EQ(Count("plank"), 2) << "once, and once more for the workbench";
    EXPECT_EQ(Count("wood"), 32);
    EXPECT_TRUE(Logged("Crafting.BuySuccess."));
    Frames(40);
    EXPECT_TRUE(strip->IsCraftSelected()) << "the strip shows what was made";
    EXPECT_TRUE(strip->ArrowsShown());
    auto cells = Live<CraftedResourceSetter>();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->CountLabel->GetText(), "2");
    Shot("crafting-crafted.png");
    // With the 40 frames above this makes 190, a little over three seconds at sixty frames a
    // second, enough for the two-second stay and the slide.
    Frames(150);
    EXPECT_FALSE(strip->IsCraftSelected()) << "and slides back after two seconds";
}

}  // namespace
