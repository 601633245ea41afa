/*
 * Checks the command-line parser from both sides: options given as "--name value" or
 * "--name=value" must reach the right fields, and bad input must fail with an error that names the
 * culprit. The rejections are table-driven, so a new bad form needs only one more row.
 */
#include <gtest/gtest.h>

#include "engine/core/CommandLine.h"

using namespace engine;

namespace {

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    auto r = ParseCommandLine({"--headless", "--frames", "100", "--seconds=3600", "--data-dir", "/tmp/d",
                               "--assets=/tmp/a", "--screenshot", "/tmp/s.png", "--script=/tmp/play.txt"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Options.Headless);
    EXPECT_EQ(r.Options.Frames, 100);
    EXPECT_DOUBLE_EQ(*r.Options.Seconds, 3600.0);
    EXPECT_EQ(r.Options.DataDir, "/tmp/d");
    EXPECT_EQ(r.Options.AssetsDir, "/tmp/a");
    EXPECT_EQ(r.Options.Screenshot, "/tmp/s.png");
    EXPECT_EQ(r.Options.Script, "/tmp/play.txt");
    EXPECT_FALSE(r.Options.Help);

    auto none = ParseCommandLine(std::vector<std::string>{});
    ASSERT_TRUE(none.Ok);
    EXPECT_FALSE(none.Options.Headless);
    // An option that was not given stays unset, which differs from a given 0.
    EXPECT_FALSE(none.Options.Frames);

    // The program name in front is skipped, and a repeated option takes its last value, here 7
    // rather than 5.
    const char* argv[] = {"brambleholt", "--frames", "5", "--frames", "7", "-h", "--seconds", "0.5"};
    auto fromArgv = ParseCommandLine(8, argv);
    ASSERT_TRUE(fromArgv.Ok);
    EXPECT_EQ(fromArgv.Options.Frames, 7);
    EXPECT_TRUE(fromArgv.Options.Help);
    EXPECT_DOUBLE_EQ(*fromArgv.Options.Seconds, 0.5);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        // Text the error must contain: the bad value where one was given, otherwise the option
        // that lacks its value or, like --headless, takes none.
        const char* mentions;
    };
    const Case cases[] = {
        {{"--window"}, "--window"},
        {{"headless"}, "headless"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-3"}, "-3"},
        {{"--frames", "12x"}, "12x"},
        {{"--frames", "1.5"}, "1.5"},
        {{"--frames="}, "--frames"},
        {{"--seconds", "abc"}, "abc"},
        {{"--seconds", "inf"}, "inf"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "-1"}, "-1"},
        {{"--data-dir"}, "--data-dir"},
        {{"--assets="}, "--assets"},
        {{"--headless=yes"}, "--headless"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot="}, "--screenshot"},
        {{"--script"}, "--script"},
        {{"--script="}, "--script"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Printing args[0] requires each row to hold at least one argument.
        EXPECT_FALSE(r.Ok) << c.args[0];
        EXPECT_NE(r.Error.find(c.mentions), std::string::npos) << r.Error;
    }
    EXPECT_NE(CommandLineUsage().find("--seconds"), std::string::npos);
}

}  // namespace
