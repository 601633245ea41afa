/*
 * Checks three small services: a purchase cheat that works only in developer builds, event
 * tracking that forwards to an installed tracker or else logs, and a screen capture that encodes
 * RGB buffers. The cheat flag, the tracker and the screen size are static, so the tests put them
 * back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/TexturePixels.h"
#include "engine/ui/Screen.h"
#include "framework/services/Cheats.h"
#include "framework/services/EngineScreenCapture.h"
#include "framework/services/Tracking.h"
#include "tests/framework/log/LogCapture.h"

namespace {

TEST(CheatsTest, FreePurchasesIsOffByDefaultAndOnlyTheDeveloperToolsSwitchIt) {
    EXPECT_FALSE(Cheats::FreePurchases());
    // Whether this call has any effect is decided at build time, so the expectation below branches
    // on the same macro.
    Cheats::SetFreePurchases(true);
#ifdef BRAMBLEHOLT_DEV_TOOLS
    EXPECT_TRUE(Cheats::FreePurchases());
#else
    EXPECT_FALSE(Cheats::FreePurchases());
#endif
    Cheats::SetFreePurchases(false);
}

// Writes into a list owned by the test, because the tracker itself is handed over to Tracking and
// is gone once another is set.
class RecordingTracker : public Services::ITracking {
public:
    explicit RecordingTracker(std::vector<std::string>& calls) : calls(calls) {}
    void Init() override { calls.push_back("Init"); }
    void BoughtFirstHouse() override { calls.push_back("house"); }
    void BoughtFirstLibrary() override { calls.push_back("library"); }
    void BoughtFifthLibrary() override { calls.push_back("fifth"); }
    std::vector<std::string>& calls;
};

TEST(TrackingTest, ForwardsToTheInstalledTrackerAndFallsBackToTheStandIn) {
    std::vector<std::string> calls;
    Tracking::SetTracker(std::make_unique<RecordingTracker>(calls));
    Tracking::Init();
    Tracking::Update();
    Tracking::BoughtFirstHouse();
    Tracking::BoughtFifthLibrary();
    // Update leaves no entry: three recorded calls for four made.
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "house", "fifth"}));

    Tracking::SetTracker(nullptr);
    LogCapture log;
    Tracking::BoughtFirstLibrary();
    EXPECT_EQ(calls.size(), 3u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].second, "[Tracking] first library bought");
}

TEST(EngineScreenCaptureTest, EncodesRgbRowsTopDownAndRefusesShortBuffers) {
    Services::EngineScreenCapture capture;
    engine::Screen::SetSize(4, 2);
    EXPECT_EQ(capture.ScreenWidth(), 4);
    EXPECT_EQ(capture.ScreenHeight(), 2);
    // The size is static, so it is restored before the parts that do not depend on it.
    engine::Screen::Reset();

    // Pixel (1, 0) red, (0, 1) blue, the rest black.
    std::vector<uint8_t> rgb(2 * 2 * 3, 0);
    // A pixel starts at byte (y * width + x) * 3. With a width of 2, pixel (1, 0) starts at 3 and
    // pixel (0, 1) at 6, whose blue byte is 6 + 2 = 8.
    rgb[3] = 255;
    rgb[6 + 2] = 255;
    auto png = capture.EncodePng(rgb, 2, 2);
    ASSERT_FALSE(png.empty());
    auto decoded = engine::TexturePixels::Decode(png);
    ASSERT_NE(decoded, nullptr);
    // Decoded pixels read as red, green, blue, alpha from the high byte down. The input has no
    // alpha, so the result must be opaque.
    EXPECT_EQ(decoded->GetPixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(decoded->GetPixel(0, 1), 0x0000FFFFu);
    EXPECT_EQ(decoded->GetPixel(0, 0), 0x000000FFu);
    EXPECT_FALSE(capture.EncodeJpg(rgb, 2, 2).empty());

    LogCapture quiet;
    // A 2 by 2 image needs 2 * 2 * 3 = 12 bytes, so five are refused. A width of zero is refused
    // too, even with a filled buffer.
    EXPECT_TRUE(capture.EncodePng(std::vector<uint8_t>(5, 0), 2, 2).empty());
    EXPECT_TRUE(capture.EncodeJpg(rgb, 0, 2).empty());
}

TEST(EngineScreenCaptureTest, CapturesTheScreenAtTheAskedSize) {
    Services::EngineScreenCapture capture;
    std::vector<uint8_t> pixels;
    LogCapture quiet;
    ASSERT_TRUE(capture.CaptureRgb(6, 4, pixels));
    EXPECT_EQ(pixels.size(), 6u * 4u * 3u);
}

}  // namespace
