/*
 * Expands a composite text in one left-to-right pass: plain characters are copied, doubled braces
 * become one, and each item is parsed, its argument turned into text by FormatArg::ToString and
 * padded to the wanted width. The parser reports a bad item by returning nothing; FormatList then
 * copies the source characters and moves on, so every path advances the position and the loop
 * ends.
 */
#include "engine/text/Format.h"

#include <optional>

#include "engine/text/FormatWarnings.h"

namespace engine::text {
namespace {

constexpr size_t MaxIndex = 1'000'000;
constexpr int MaxWidth = 1'000'000;

void warnOnce(std::string_view text, std::string_view message) { detail::WarnOnce("Format text", text, message); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two-byte "é" counts as
// one.
size_t characterCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

struct Item {
    size_t Index = 0;
    int Width = 0;
    std::string_view Format;
    size_t End = 0;  // one past the closing brace
};

void skipSpaces(std::string_view s, size_t& j) {
    while (j < s.size() && s[j] == ' ') ++j;
}

// Leaves j after the digits it accepted. Nothing is returned when there is no digit or the value
// reaches the limit; testing at each digit also keeps a long run from overflowing.
std::optional<size_t> readNumber(std::string_view s, size_t& j, size_t limit) {
    size_t start = j;
    size_t value = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        value = value * 10 + static_cast<size_t>(s[j] - '0');
        if (value >= limit) return std::nullopt;
        ++j;
    }
    if (j == start) return std::nullopt;
    return value;
}

// Parses the item whose "{" is at s[start].
std::optional<Item> parseItem(std::string_view s, size_t start) {
    Item item;
    size_t j = start + 1;
    // The number must follow the brace directly, so "{ 0}" is malformed, while spaces after the
    // index are skipped.
    auto index = readNumber(s, j, MaxIndex);
    if (!index) return std::nullopt;
    item.Index = *index;
    skipSpaces(s, j);
    if (j < s.size() && s[j] == ',') {
        ++j;
        skipSpaces(s, j);
        bool left = j < s.size() && s[j] == '-';
        if (left) ++j;
        auto width = readNumber(s, j, MaxWidth);
        if (!width) return std::nullopt;
        item.Width = left ? -static_cast<int>(*width) : static_cast<int>(*width);
        skipSpaces(s, j);
    }
    if (j < s.size() && s[j] == ':') {
        size_t formatStart = ++j;
        // The format runs to the first '}', so it cannot hold a brace itself; a '{' in it makes
        // the item malformed.
        while (j < s.size() && s[j] != '}') {
            if (s[j] == '{') return std::nullopt;
            ++j;
        }
        item.Format = s.substr(formatStart, j - formatStart);
    }
    if (j >= s.size() || s[j] != '}') return std::nullopt;
    item.End = j + 1;
    return item;
}

}  // namespace

std::string FormatList(std::string_view composite, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16);
    size_t i = 0;
    while (i < composite.size()) {
        char c = composite[i];
        bool doubled = i + 1 < composite.size() && composite[i + 1] == c;
        if (c == '}') {
            if (!doubled) warnOnce(composite, "a '}' without its '{' is kept as written");
            out += '}';
            i += doubled ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (doubled) {
            out += '{';
            i += 2;
            continue;
        }
        std::optional<Item> item = parseItem(composite, i);
        if (!item) {
            // Keep the whole bad item, up to its closing brace, as written.
            warnOnce(composite, "a malformed format item is kept as written");
            // If another '{' comes first, or no brace follows, only the opening one is copied. In
            // "{a {0}" the later "{0}" is therefore still expanded.
            size_t close = composite.find_first_of("{}", i + 1);
            size_t end = close != std::string_view::npos && composite[close] == '}' ? close + 1 : i + 1;
            out += composite.substr(i, end - i);
            i = end;
            continue;
        }
        if (item->Index >= args.size()) {
            warnOnce(composite, "a format item without its argument is kept as written");
            out += composite.substr(i, item->End - i);
            i = item->End;
            continue;
        }
        std::string text = args[item->Index].ToString(item->Format);
        size_t width = static_cast<size_t>(item->Width < 0 ? -item->Width : item->Width);
        size_t length = characterCount(text);
        // Text already as wide as asked is never cut: "{0,5}" puts three spaces before "ab",
        // "{0,-5}" puts them after it, and "{0,1}" leaves "ab" whole.
        if (length < width) {
            if (item->Width > 0) out.append(width - length, ' ');
            out += text;
            if (item->Width < 0) out.append(width - length, ' ');
        } else {
            out += text;
        }
        i = item->End;
    }
    return out;
}

}  // namespace engine::text
