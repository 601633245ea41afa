/*
 * Checks composite formatting, where numbered items in braces are replaced by arguments. An item
 * may carry an alignment after a comma and a format after a colon; the value is formatted first
 * and padded afterwards. The first two tests compare finished texts for well-formed input. The
 * last one feeds in broken items and listens to the debug log, since such an item stays in the
 * text as written and is reported by a warning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/text/Format.h"
#include "engine/text/FormatWarnings.h"
#include "engine/text/NumberFormatter.h"

using engine::DateTime;
using engine::TimeSpan;
using engine::text::Format;
using engine::text::FormatArg;
using engine::text::FormatList;
using engine::text::ToString;

TEST(FormatComposite, GameTexts) {
    EXPECT_EQ(Format("{0:00}:{1:00}", 1, 15), "01:15");     // 75 seconds
    EXPECT_EQ(Format("{0:00}:{1:00}", 100, 0), "100:00");   // 6000 seconds
    EXPECT_EQ(Format("{0}:{1:00}", 5, 7), "5:07");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03");
    EXPECT_EQ(Format("{0}.{1} Build {2}", 1, 3, 133), "1.3 Build 133");
    EXPECT_EQ(Format("{0}/Keepers/{1}.json", "/data", "InventoryKeeper"), "/data/Keepers/InventoryKeeper.json");
    EXPECT_EQ(Format("{0:0.#}/{1:0.#}", 12.5f, 30.0f), "12.5/30");
    // Custom formats round a half away from zero, so 10.25 gives 10.3, and "#" drops a zero
    // decimal, so 3.0 gives 3.
    EXPECT_EQ(Format("<color=#7E939EFF>{0:0.#}</color>/{1:0.#}", 3.0f, 10.25f), "<color=#7E939EFF>3</color>/10.3");
    EXPECT_EQ(Format("{0} {1} (Attack: {2:0.#}  Hp: {3:0.#})\n", 3, "Archer", 2.25f, 10.0f),
              "3 Archer (Attack: 2.3  Hp: 10)\n");
    EXPECT_EQ(Format("Time: {0}:{1}", 2, ToString(5.5f, "F1")), "Time: 2:5.5");
    EXPECT_EQ(Format("+{0:0.00} MWh", 1.5), "+1.50 MWh");
    EXPECT_EQ(Format("{0}: {1} ms", "Load", 42), "Load: 42 ms");
    EXPECT_EQ(Format("screen_{0}x{1}", 1920, 1080), "screen_1920x1080");
    // A format built by formatting, then filled with the number.
    std::string rowFormat = Format("<color={0}>{1}{2}</color>", "green", " +", "{0}/S");
    // Inserted text is not scanned again, so the "{0}/S" passed as an argument comes through the
    // first call intact and becomes a live item only in this second call.
    EXPECT_EQ(Format(rowFormat, 0.5), "<color=green> +0.5/S</color>");
}

TEST(FormatComposite, ArgumentKindsAndAlignment) {
    EXPECT_EQ(Format("{0} {1} {2} {3}", "a", true, false, 0.1f), "a True False 0.1");
    // A positive width pads on the left and a negative one on the right: 42 in width 5 gets three
    // blanks.
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    EXPECT_EQ(Format("[{0,8:0.00}]", 3.14159), "[    3.14]");
    EXPECT_EQ(Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]");  // padding counts characters, not bytes
    EXPECT_EQ(Format("[{0 , 3 }]", 7), "[  7]");
    // Doubled braces stand for single literal ones, so "{{0}}" prints {0} and takes no argument.
    EXPECT_EQ(Format("{{0}} {0} }}{{", 1), "{0} 1 }{");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{0:0.00}", "text"), "text");          // texts ignore the format
    EXPECT_EQ(Format("[{0}]", FormatArg()), "[]");           // null prints as nothing
    EXPECT_EQ(Format("{0}", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(Format("{0}", int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(Format("{0}", 'x'), "x");
    EXPECT_EQ(Format("{0:MM/dd/yyyy}", *DateTime::FromParts(2023, 1, 5, 7, 8, 9)), "01/05/2023");
    // The C++ literal holds one backslash, which makes the colon plain text within the time
    // format.
    EXPECT_EQ(Format("New merchant arrives in {0:mm\\:ss}", TimeSpan::FromSeconds(75)), "New merchant arrives in 01:15");
    EXPECT_EQ(Format("{0}", TimeSpan::FromSeconds(3 * 3600)), "03:00:00");
    std::vector<FormatArg> list{1, "x"};
    EXPECT_EQ(FormatList("{1}{0}", list), "x1");
}

// Where the runtime throws, the text survives as written and one warning names it.
TEST(FormatComposite, BadItemsAreKeptAndWarnedOnce) {
    // A bad text is reported once, so the memory of earlier reports must be cleared or the count
    // below could come out short.
    engine::text::detail::ForgetWarnings();
    std::vector<std::string> warnings;
    int id = engine::Debug::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    bool wasStderr = engine::Debug::StderrEnabled();
    // The expected warnings would clutter the test output; the listener still receives them.
    engine::Debug::SetStderrEnabled(false);

    const struct {
        const char* Composite;
        const char* Expected;
    } rows[] = {
        {"{0} and {3}", "1 and {3}"},
        {"{x} {0}", "{x} 1"},
        {"a } b {0}", "a } b 1"},
        {"{0", "{0"},
        {"{0:0.0{}", "{0:0.0{}"},
        {"{-1}", "{-1}"},
        {"{0,}", "{0,}"},
        {"{99999999999}", "{99999999999}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Composite);
        EXPECT_EQ(Format(row.Composite, 1), row.Expected);
        // The repeat must give the same text without a second warning: 8 rows make 16 calls but 8
        // warnings.
        EXPECT_EQ(Format(row.Composite, 1), row.Expected);
    }
    engine::Debug::SetStderrEnabled(wasStderr);
    // The listener holds a reference to the local vector, so it has to go before the function
    // returns, and before the ASSERT below, which can return early.
    engine::Debug::RemoveListener(id);
    EXPECT_EQ(warnings.size(), std::size(rows));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("{0} and {3}"), std::string::npos);
}
