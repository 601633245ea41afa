#include <gtest/gtest.h>

#include <string>

#include "engine/text/RegexHelper.h"

using namespace engine::text;

// The remote-save date is pulled out of raw profile text by its member name.
TEST(TextRegex, CaptureGroups) {
    const char* plain = R"re("(LastDateRemoteSave)":"((\\"|[^"])*)")re";
    EXPECT_EQ(RegexGroup(R"({"a":1,"LastDateRemoteSave":"01/05/2023 07:08:09","b":2})", plain, 2), "01/05/2023 07:08:09");
    EXPECT_FALSE(RegexGroup(R"({"LastDateRemoteSave":null})", plain, 2));
    const char* escapedOnce = R"re(\\"(date)\\":\\"(([^\\"])*)\\")re";
    EXPECT_EQ(RegexGroup(R"({\"date\":\"12/31/2023 10:00:00\"})", escapedOnce, 2), "12/31/2023 10:00:00");

    EXPECT_EQ(RegexFirstGroupOrEmpty("level 42 reached", R"(level (\d+))"), "42");
    EXPECT_EQ(RegexFirstGroupOrEmpty("nothing here", R"(level (\d+))"), "");
    EXPECT_FALSE(RegexGroup("abc", "(a)|(x)", 2));   // a group that took no part
    EXPECT_FALSE(RegexGroup("abc", "(a)", 5));
    EXPECT_FALSE(RegexGroup("abc", "(unclosed"));  // malformed pattern: nothing, no throw
    // Long enough to overflow the stack inside the standard matcher: refused, not searched.
    const std::string huge = R"({"LastDateRemoteSave":")" + std::string(200000, '7') + R"("})";
    EXPECT_FALSE(RegexGroup(huge, plain, 2));
}
