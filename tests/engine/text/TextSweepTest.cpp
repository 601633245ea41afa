/*
 * Runs the formatters and parsers over every short text from an alphabet of format characters,
 * together with extreme values. No particular result is expected; reaching the end is the real
 * check. Sizes and success flags are added up so that each result is used.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"

using namespace engine::text;

namespace {

// Every text of up to `length` characters over `alphabet`.
std::vector<std::string> allTexts(std::string_view alphabet, size_t length) {
    // Each layer holds the texts of one length and is extended by every character to make the
    // next. For "ab" and length 2 the result is the empty text, a, b, aa, ab, ba and bb.
    std::vector<std::string> texts{""};
    std::vector<std::string> layer{""};
    for (size_t n = 0; n < length; ++n) {
        std::vector<std::string> next;
        for (const std::string& prefix : layer)
            for (char c : alphabet) next.push_back(prefix + c);
        // Copy the new layer into the result before the move below empties it.
        texts.insert(texts.end(), next.begin(), next.end());
        layer = std::move(next);
    }
    return texts;
}

}  // namespace

// Bad formats and texts must give some result, never a crash or a hang
// (run under the sanitizer preset to catch out-of-bounds reads).
TEST(TextSweep, NoFormatOrTextCrashes) {
    bool wasStderr = engine::Debug::StderrEnabled();
    engine::Debug::SetStderrEnabled(false);
    const double doubles[] = {0.0, -0.0, 1.5, -1234.5678, 1e-300, 1e300, std::numeric_limits<double>::max()};
    const engine::DateTime dates[] = {engine::DateTime::MinValue(), engine::DateTime::MaxValue(),
                                      engine::DateTime(1, engine::DateTimeKind::Utc)};
    const engine::TimeSpan spans[] = {engine::TimeSpan(std::numeric_limits<int64_t>::min()),
                                      engine::TimeSpan(std::numeric_limits<int64_t>::max()), engine::TimeSpan(-1)};
    size_t produced = 0;
    // The 29 characters give 1 + 29 + 841 + 24389 = 25260 texts; one more character of length
    // would make the sweep about 29 times longer.
    for (const std::string& f : allTexts("0#.,;%E+-\\'\"x{}:fdhHmsyMtKz9 ", 3)) {
        for (double v : doubles) {
            produced += ToString(v, f).size();
            produced += ToString(static_cast<float>(v), f).size();
        }
        produced += ToString(std::numeric_limits<int64_t>::min(), f).size();
        for (const auto& d : dates) {
            produced += ToString(d, f).size();
            // The text just written is read back with the same format. Failure is fine here, since
            // many formats lose parts of the date.
            produced += ParseDateTimeExact(ToString(d, f), f).has_value();
        }
        for (const auto& s : spans) produced += ToString(s, f).size();
        produced += Format(f, 1, "a").size();
        // Here the text sits inside an item, so its own braces and colons also exercise the search
        // for the item's end.
        produced += Format("{0:" + f + "}", 2.5).size();
        produced += ParseDouble(f).has_value() + ParseInt(f).has_value() + ParseDateTime(f).has_value() +
                    ParseTimeSpan(f).has_value();
    }
    engine::Debug::SetStderrEnabled(wasStderr);
    EXPECT_GT(produced, 0u);
}
