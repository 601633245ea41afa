/*
 * Checks input scripts all the way from text to clicks. Parse is tried on good and bad text,
 * LoadFile on a missing and a real file. The last test hands the parsed commands to a ScriptInput
 * owned by an EventSystem, and the frame loop then plays them against a button.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptInput.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/fixtures/TempDir.h"

using namespace engine;

namespace {

class UiScriptInputTest : public ui_test::UiTest {};

TEST_F(UiScriptInputTest, ParsesEveryCommandForm) {
    // Covers the tolerated forms too: spaces around a line, a path with a space in it and a
    // carriage return before the line end.
    auto r = ScriptInput::Parse(
        "# a comment\n"
        "\n"
        "tap 540 960\n"
        "  tap Canvas/Menu/Ok Button  \n"
        "drag 540 1500 540 500 4\n"
        "key Escape\n"
        "text hello world\n"
        "wait 10\n"
        "wait 1.5s\r\n");
    ASSERT_TRUE(r.Ok) << r.Error;
    // Nine lines, of which the comment and the blank one give no command.
    ASSERT_EQ(r.Commands.size(), 7u);
    auto& tap = std::get<ScriptInput::Tap>(r.Commands[0]);
    EXPECT_EQ(tap.Position, (Vector2{540, 960}));
    EXPECT_EQ(std::get<ScriptInput::Tap>(r.Commands[1]).Path, "Canvas/Menu/Ok Button");
    EXPECT_EQ(std::get<ScriptInput::Drag>(r.Commands[2]).Frames, 4);
    EXPECT_EQ(std::get<ScriptInput::Key>(r.Commands[3]).Code, KeyCode::Escape);
    EXPECT_EQ(std::get<ScriptInput::Text>(r.Commands[4]).Value, "hello world");
    EXPECT_EQ(std::get<ScriptInput::WaitFrames>(r.Commands[5]).Frames, 10);
    EXPECT_DOUBLE_EQ(std::get<ScriptInput::WaitSeconds>(r.Commands[6]).Seconds, 1.5);
}

TEST_F(UiScriptInputTest, BadLinesAreReportedWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap", "tap takes"},           {"tap 10 x", "tap takes"},       {"tap 10 20 30", "tap takes"},
        {"key Esc", "unknown key"},     {"key", "key takes"},            {"wait -1", "bad frame count"},
        {"wait 1.5", "bad frame count"}, {"wait xs", "bad seconds"},      {"wait 2 s", "wait takes"},
        {"jump 1 2", "unknown command"}, {"drag 1 2 3", "drag takes"},   {"drag 1 2 3 4 0", "drag takes"},
        {"text", "text needs"},          {"wait nans", "bad seconds"},
    };
    for (const auto& [line, message] : cases) {
        // The bad line is the fourth each time, after a tap, a note and an empty line, so lines
        // without a command must be counted too. The valid lines around it show that one fault
        // discards every command.
        auto r = ScriptInput::Parse(std::string("tap 1 1\n# note\n\n") + line + "\nwait 1\n", "play.txt");
        EXPECT_FALSE(r.Ok) << line;
        EXPECT_TRUE(r.Commands.empty());
        EXPECT_EQ(r.Error.rfind("play.txt:4: ", 0), 0u) << r.Error;
        EXPECT_NE(r.Error.find(message), std::string::npos) << r.Error;
    }
    auto missing = ScriptInput::LoadFile("/nonexistent/play.txt");
    EXPECT_FALSE(missing.Ok);
    EXPECT_NE(missing.Error.find("/nonexistent/play.txt"), std::string::npos);
}

TEST_F(UiScriptInputTest, ScriptPlaysThroughTheFrameLoop) {
    // The screen is half the canvas's reference size each way. A tap at 540 960 hits the button's
    // centre only because script positions are in reference units; in pixels it would be a corner
    // of the screen.
    Screen::SetSize(540, 960);
    RectTransform& root = MakeCanvas();
    // 200 x 200 reference units in the middle of the screen.
    Image& image = ImageBox(root, "Button", 440, 860, 200, 200);
    int clicks = 0;
    image.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++clicks; });

    testing_support::TempDir dir;
    std::ofstream(dir / "play.txt") << "wait 2\ntap 540 960\nkey Escape\nwait 0.5s\ntap Canvas/Button\ntap Canvas/Nope\n"
                                       "tap 10 10\n";
    auto parsed = ScriptInput::LoadFile((dir / "play.txt").string());
    ASSERT_TRUE(parsed.Ok) << parsed.Error;

    EventSystem events;
    events.Install(loop);
    auto source = std::make_unique<ScriptInput>(parsed.Commands);
    ScriptInput& script = *source;
    events.AddSource(std::move(source));
    int backs = 0;
    auto subscription = events.BackPressed().Subscribe([&](Unit) { ++backs; });

    // The first wait uses up two frames; the tap and the Escape key after it both take effect in
    // the third.
    Frames(2);
    EXPECT_EQ(clicks, 0);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 1);
    Frames(20);
    EXPECT_EQ(clicks, 1) << "still waiting half a second";
    // With the wait over, the tap by path clicks the button. Canvas/Nope matches no object and is
    // logged, while the tap at 10 10 hits no button and logs nothing, which leaves one line in
    // all.
    Frames(20);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Canvas/Nope"), std::string::npos);
    subscription.Dispose();
}

}  // namespace
