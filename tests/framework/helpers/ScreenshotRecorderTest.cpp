/*
 * Runs the screenshot recorder against a scripted capture source and a temporary data folder, then
 * checks the written file, the remembered name and the last log line. The fixture points the
 * application's persistent path at that folder before each test, and the recorder puts its files
 * there. The fake's encoders return fixed bytes, so reading the file back tells which format was
 * written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/di/SignalBus.h"
#include "fixtures/TempDir.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/log/LogCapture.h"

namespace fs = std::filesystem;

namespace {

class FakeCapture : public Helpers::IScreenCapture {
public:
    FakeCapture(int width, int height) : width(width), height(height) {}
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    // A refused capture still counts, because the counter moves before the failure switch is read.
    // Success writes into the first byte, so w and h must both be at least 1.
    bool CaptureRgb(int w, int h, std::vector<uint8_t>& pixels) override {
        ++captures;
        if (fail) return false;
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 3);
        // Only the address is kept, for comparing one shot's buffer with the next; the memory
        // belongs to the caller.
        buffers.push_back(pixels.data());
        pixels[0] = static_cast<uint8_t>(captures);
        return true;
    }
    std::vector<uint8_t> EncodePng(const std::vector<uint8_t>&, int, int) override { return {'P', 'N', 'G'}; }
    std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>&, int, int) override { return {'J', 'P', 'G', '!'}; }

    int width, height;
    int captures = 0;
    bool fail = false;
    std::vector<const uint8_t*> buffers;
};

// Binary mode keeps line ends and length unchanged on every platform. A file that cannot be opened
// reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScreenshotRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetPersistentDataPath(root.Path()); }
    // Runs before the members are destroyed, so the reset happens while the folder object still
    // exists.
    void TearDown() override { engine::Application::ResetForTests(); }
    testing_support::TempDir root;
    engine::di::SignalBus bus;
};

}  // namespace

TEST_F(ScreenshotRecorderTest, CapturesOfOneSizeReplaceEachOtherInOneFile) {
    LogCapture log;
    FakeCapture capture(4, 2);
    Helpers::ScreenshotRecorder recorder(bus, capture);
    EXPECT_EQ(recorder.format, Helpers::ScreenshotRecorder::Format::JPG);
    EXPECT_EQ(recorder.GetScreenshotName(), "");

    ASSERT_TRUE(recorder.TakeScreenshot());
    const std::string first = recorder.GetScreenshotName();
    // The name is built from the screen size, with no suffix for the format. That is why the PNG
    // shot below lands on the JPG file.
    EXPECT_EQ(first, (root.Path() / "screen_4x2").string());
    EXPECT_EQ(Read(first), "JPG!");

    recorder.format = Helpers::ScreenshotRecorder::Format::PNG;
    ASSERT_TRUE(recorder.TakeScreenshot());
    EXPECT_EQ(recorder.GetScreenshotName(), first);
    EXPECT_EQ(Read(first), "PNG");
    // The pixel buffer is made once and reused.
    ASSERT_EQ(capture.buffers.size(), 2u);
    EXPECT_EQ(capture.buffers[0], capture.buffers[1]);
    EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(log.Lines().back().second, "Wrote screenshot " + first + " of size 3");
}

TEST_F(ScreenshotRecorderTest, PpmHasItsHeaderAndRawHasNone) {
    LogCapture log;
    FakeCapture capture(1080, 1920);
    Helpers::ScreenshotRecorder recorder(bus, capture);
    recorder.format = Helpers::ScreenshotRecorder::Format::PPM;
    ASSERT_TRUE(recorder.TakeScreenshot());
    const std::string header = "P6\n1080 1920\n255\n";
    std::string ppm = Read(recorder.GetScreenshotName());
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    EXPECT_EQ(ppm.size(), header.size() + 1080u * 1920u * 3u);
    // The logged size counts pixel bytes only: 1080 * 1920 * 3 = 6220800, while the file holds 17
    // more for the header.
    EXPECT_NE(log.Lines().back().second.find("of size " + std::to_string(1080 * 1920 * 3)), std::string::npos);

    recorder.format = Helpers::ScreenshotRecorder::Format::RAW;
    ASSERT_TRUE(recorder.TakeScreenshot());
    EXPECT_EQ(Read(recorder.GetScreenshotName()).size(), 1080u * 1920u * 3u);
}

TEST_F(ScreenshotRecorderTest, AFailedCaptureKeepsTheLastScreenshot) {
    LogCapture log;
    FakeCapture capture(2, 2);
    Helpers::ScreenshotRecorder recorder(bus, capture);
    ASSERT_TRUE(recorder.TakeScreenshot());
    const std::string name = recorder.GetScreenshotName();
    // Switched on after one good shot, so there is a name and a file that the failure could spoil.
    capture.fail = true;
    EXPECT_FALSE(recorder.TakeScreenshot());
    EXPECT_EQ(recorder.GetScreenshotName(), name);
    EXPECT_EQ(Read(name), "JPG!");
    EXPECT_EQ(log.Lines().back().first, engine::LogLevel::Error);
}
