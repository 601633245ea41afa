/*
 * Pins how a version text is parsed, how a bad part is handled and how two versions are ordered.
 * Parts are read left to right into major, minor and build; a new object starts at 0.0.1, and a
 * part that is not reached keeps what it held. The parsing tests open a LogCapture first, so that
 * silence can be checked as well as logged errors.
 */
#include <gtest/gtest.h>

#include "framework/util/ApplicationVersion.h"
#include "tests/framework/log/LogCapture.h"

using Utils::ApplicationVersion;

TEST(ApplicationVersion, ParsesPartsInOrderAndKeepsTheRest) {
    LogCapture capture;
    struct Case {
        const char* text;
        const char* expected;
    };
    // "2" sets the major alone and gives 2.0.1, because the build starts at 1 and not 0. A fourth
    // part is dropped, and neither that nor an empty text logs anything.
    const Case cases[] = {
        {"1.3.133", "1.3.133"}, {"2", "2.0.1"},     {"2.5", "2.5.1"},
        {"1.2.3.4", "1.2.3"},   {"", "0.0.1"},      {"10.20.30", "10.20.30"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationVersion(c.text).ToString(), c.expected) << c.text;
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(ApplicationVersion(1, 3, 133).ToString(), "1.3.133");
}

TEST(ApplicationVersion, ABadPartIsLoggedAndStopsTheParse) {
    LogCapture capture;
    ApplicationVersion version("1.x.3");
    EXPECT_EQ(version.ToString(), "1.0.1");

    // Starting from 4.5.6 shows that Parse does not reset the object: 7 is stored, the empty
    // second part stops the parse, and 5 and 6 stay.
    ApplicationVersion earlier(4, 5, 6);
    earlier.Parse("7..9");
    EXPECT_EQ(earlier.ToString(), "7.5.6");

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].second, "[ERROR]  app version parse exception: \"x\" is not a whole number");
}

TEST(ApplicationVersion, AreBiggerIsOrderedByMajorMinorBuild) {
    struct Case {
        ApplicationVersion left;
        ApplicationVersion right;
        bool bigger;
    };
    const Case cases[] = {
        {{1, 0, 5}, {2, 0, 0}, false},  // a bigger build does not outweigh a smaller major
        {{2, 0, 0}, {1, 0, 5}, true},
        {{1, 4, 0}, {1, 3, 200}, true},
        {{1, 3, 200}, {1, 4, 0}, false},
        {{1, 3, 134}, {1, 3, 133}, true},
        {{1, 3, 133}, {1, 3, 133}, false},
        {{0, 9, 9}, {1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left.AreBigger(c.right), c.bigger) << c.left.ToString() << " vs " << c.right.ToString();
    }
    EXPECT_TRUE(ApplicationVersion(1, 3, 133).AreEqual(ApplicationVersion("1.3.133")));
    EXPECT_FALSE(ApplicationVersion(1, 3, 133).AreEqual(ApplicationVersion(1, 3, 134)));
}
