/*
 * Checks the exact text and level of lines built by chaining calls on a log builder. Each tag call
 * appends its own text, blanks included, and nothing reaches the engine log until PrintLog or
 * PrintError is called; LogCapture then collects the result. Spacing is compared strictly because
 * it differs from tag to tag.
 */
#include <gtest/gtest.h>

#include "framework/log/Log.h"
#include "framework/numbers/Currency.h"
#include "tests/framework/log/LogCapture.h"

using engine::LogLevel;
using Utils::Currency;
using Utils::Log;

namespace {

// Prints the builder under its own capture and returns the line. If the count is not exactly one,
// a text such as "<2 lines>" is returned, so the failed comparison shows what happened.
std::string LineOf(Log builder) {
    LogCapture capture;
    builder.PrintLog();
    auto lines = capture.Lines();
    return lines.size() == 1 ? lines[0].second : "<" + std::to_string(lines.size()) + " lines>";
}

}  // namespace

// Some tags end in a blank, such as "[Auth][3] ", and others do not, such as "[Daily] [7]"; the
// next text is simply joined on. Amounts wider than 64 bits must print every digit.
TEST(Log, TagOperationsAppendTheirTexts) {
    struct Case {
        Log built;
        const char* expected;
    };
    Case cases[] = {
        {Log().Condition("a", "b"), "[Condition] a b"},
        {Log().Upgrade(1, 2), "[Upgrade] [1->2]"},
        {Log().Upgrade(Currency("123456789012345678901234567890"), Currency(-5)),
         "[Upgrade] [123456789012345678901234567890->-5]"},
        {Log().Auth(3), "[Auth][3] "},
        {Log().Reconnect(2), "[Auth][Reconnect][2] "},
        {Log().Analytics(), "[Analytics]"},
        {Log().Daily(7), "[Daily] [7]"},
        {Log().Managers("m1"), "[Managers] [m1]"},
        {Log().Hidden("popup"), "[Hidden] popup"},
        {Log().Quest("q"), "[Quest] q "},
        {Log().Environment("prod"), "[ENV] prod"},
        {Log().Network(), "[Network] "},
        {Log().Offline(), "[Offline] "},
        {Log().PlayerData().GameData().Progress(), "[PlayerData] [GameData] [Progress] "},
        {Log().Shown().Purchase().Collect().Reset(), "[Shown] [Purchase] [Collect] [Reset] "},
        // Braces inside an argument are not placeholders.
        {Log().Condition("{1}", "x"), "[Condition] {1} x"},
    };
    for (auto& c : cases) EXPECT_EQ(LineOf(c.built), c.expected);
}

TEST(Log, CustomAddsOneBlankSoLinesKeepTheirDoubleBlanks) {
    EXPECT_EQ(LineOf(Log().Custom("x")), " x");
    // "[Offline] " already ends in a blank and Custom puts another before its text, hence two.
    EXPECT_EQ(LineOf(Log().Offline().Custom("added 5 seconds")), "[Offline]  added 5 seconds");
    EXPECT_EQ(LineOf(Log().Custom("[LocalPushNotifications]").Custom("sent")), " [LocalPushNotifications] sent");
    // An empty builder still logs a line, with empty text; no line at all would read "<0 lines>".
    EXPECT_EQ(LineOf(Log()), "");
}

TEST(Log, PrintErrorPrefixesAndChoosesTheLevel) {
    LogCapture capture;
    // The flag chooses only the level, Error for true and Info for false; both get the "[ERROR] "
    // prefix. That prefix ends in a blank, so the Custom text "x" follows after two.
    Log().Custom("x").PrintError(false);
    Log().Analytics().Custom("SDK key missing").PrintError(true);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Info);
    EXPECT_EQ(lines[0].second, "[ERROR]  x");
    EXPECT_EQ(lines[1].first, LogLevel::Error);
    EXPECT_EQ(lines[1].second, "[ERROR] [Analytics] SDK key missing");
}

TEST(Log, PrintLogIsInfoLevel) {
    LogCapture capture;
    Log().Network().Custom("up").PrintLog();
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Info);
}
