/*
 * Reads dotted version text into three numbers, writes them back as text and compares them. Parse
 * cuts the text at each dot and gives the pieces to ParseWhole, storing one number before it looks
 * at the next piece. Text that fails halfway through the constructor therefore leaves a mix of
 * parsed and default parts.
 */
#include "framework/util/ApplicationVersion.h"

#include <charconv>
#include <optional>
#include <tuple>

#include <fmt/format.h>

#include "framework/log/Log.h"

namespace Utils {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<int64_t> ParseWhole(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses blank text, a number too large for 64 bits, and leftovers as in "12a", where reading
    // stops at the a.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ApplicationVersion::ApplicationVersion(std::string_view text) {
    if (!text.empty()) Parse(text);
}

void ApplicationVersion::Parse(std::string_view text) {
    int64_t* fields[] = {&Major, &Minor, &Build};
    size_t index = 0;
    while (index < 3) {
        size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        auto value = ParseWhole(part);
        if (!value) {
            Log().Custom("app version parse exception: " + fmt::format("\"{}\" is not a whole number", part)).PrintError(false);
            return;
        }
        *fields[index++] = *value;
        if (dot == std::string_view::npos) return;
        text.remove_prefix(dot + 1);
    }
}

std::string ApplicationVersion::ToString() const { return fmt::format("{}.{}.{}", Major, Minor, Build); }

bool ApplicationVersion::AreEqual(const ApplicationVersion& other) const {
    return Major == other.Major && Minor == other.Minor && Build == other.Build;
}

bool ApplicationVersion::AreBigger(const ApplicationVersion& other) const {
    // Compares as numbers, so 1.10.0 is bigger than 1.9.9; equal versions are not bigger.
    return std::tie(Major, Minor, Build) > std::tie(other.Major, other.Minor, other.Build);
}

}  // namespace Utils
