// The shipped main screen drawn frame after frame on one kept software
// surface, as the benchmarks draw it: after each frame the picture must equal
// the same frame drawn whole on a fresh surface, through window switches, a
// panel opening, counters ticking, a scroll and a purchase.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "screens/panel/HintPanelController.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/hints/OpenHintCellButton.h"

using namespace ui_test;

namespace {

class PartialRedrawScreensTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        for (const char* tab : {"!Quests_tab", "!Buildings_tab", "!Store_tab"}) SetCount(tab, 1);
        SetCount("wood", 500);
        panel->UpdateActiveTabs();
        topBar->Init();
        target = engine::SoftwareTarget::Create(1080, 1920);
        ASSERT_TRUE(target);
        renderer = std::make_unique<engine::UiRenderer>(target->Renderer());
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
        MainScreenTest::TearDown();
    }

    // Runs frames, drawing each on the kept surface, and compares the last with a whole redraw.
    ::testing::AssertionResult FramesMatchWholeRedraws(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            renderer->RenderFrame();
            ++drawn;
            if (!renderer->LastFrame().FullRedraw) ++partial;
            auto fresh = engine::SoftwareTarget::Create(1080, 1920);
            engine::UiRenderer whole(fresh->Renderer());
            whole.RenderFrame();
            SDL_Surface* a = target->Surface();
            SDL_Surface* b = fresh->Surface();
            for (int y = 0; y < a->h; ++y) {
                const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
                const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
                if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) == 0) continue;
                int x = 0;
                while (std::memcmp(rowA + x * 4, rowB + x * 4, 4) == 0) ++x;
                return ::testing::AssertionFailure()
                       << "frame " << drawn << " shows a stale picture at (" << x << ", " << y << "): kept #" << std::hex
                       << target->PixelAt(x, y) << ", whole #" << fresh->PixelAt(x, y);
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<engine::SoftwareTarget> target;
    std::unique_ptr<engine::UiRenderer> renderer;
    int drawn = 0;
    int partial = 0;
};

TEST_F(PartialRedrawScreensTest, EveryFrameOfAPlayThroughTheBuildingsWindowEqualsAWholeRedraw) {
    host->ShowWindow("QuestsWindow");
    ASSERT_TRUE(FramesMatchWholeRedraws(3));
    // The top bar's counter ticks.
    SetCount("diamond", 7);
    ASSERT_TRUE(FramesMatchWholeRedraws(2));

    host->ShowWindow("BuildingsWindow");
    ASSERT_TRUE(FramesMatchWholeRedraws(3));
    auto* open = root->GetComponentInChildren<OpenHintCellButton>(true);
    ASSERT_NE(open, nullptr);
    open->OnButtonClick();
    // The panel opens over several frames.
    ASSERT_TRUE(FramesMatchWholeRedraws(20));
    auto* hint = root->GetComponentInChildren<HintPanelController>(true);
    ASSERT_NE(hint, nullptr);

    // Production: the panel's cost line and the counters change a little each frame.
    for (int i = 0; i < 4; ++i) {
        SetCount("wood", Count("wood") + 3);
        SetCount("diamond", Count("diamond") + 1);
        ASSERT_TRUE(FramesMatchWholeRedraws(1));
    }
    hint->OnBuy();
    ASSERT_TRUE(FramesMatchWholeRedraws(6));

    // A fling: the list glides and slows over the next frames.
    auto* scroll = host->GetCurrentWindow()->GetGameObject().GetComponentInChildren<engine::ScrollRect>(true);
    ASSERT_NE(scroll, nullptr);
    scroll->SetVelocity({0, 900});
    ASSERT_TRUE(FramesMatchWholeRedraws(10));

    host->ShowWindow("ShopWindow");
    ASSERT_TRUE(FramesMatchWholeRedraws(4));
    host->ShowWindow("BuildingsWindow");
    ASSERT_TRUE(FramesMatchWholeRedraws(4));
    EXPECT_GT(partial, drawn / 2) << "most frames are partial redraws, so this test checks them";
}

}  // namespace
