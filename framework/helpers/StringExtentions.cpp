/*
 * Small, stateless edits of ids and display texts; apart from the regex lookup at the end, which
 * is handed on to the engine, they work byte by byte and return a new string. Most are single
 * steps, while the rich-text formatter runs the general pair replacer twice.
 */
#include "framework/helpers/StringExtentions.h"

#include "engine/text/RegexHelper.h"

namespace {

// Bytes outside a to z pass through, so UTF-8 text keeps its multi-byte characters and the locale
// plays no part.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string StringExtentions::FormattingByDoubleRules(const std::string& text) {
    if (text.empty()) return text;
    // Bold goes first and italics run over its result, so nested marks work: **##a##** becomes
    // <b>##a##</b>, then <b><i>a</i></b>.
    std::string result = CheckMark(text, boldMark, "<b>", "</b>");
    return CheckMark(result, italicMark, "<i>", "</i>");
}

std::string StringExtentions::CheckMark(const std::string& text, std::string_view mark, std::string_view startSymbol,
                                        std::string_view endSymbol) {
    if (mark.empty()) return text;
    std::string result = text;
    std::size_t searchFrom = 0;
    while (true) {
        std::size_t first = result.find(mark, searchFrom);
        if (first == std::string::npos) break;
        // The closing mark is looked for two characters on, as the game always has.
        std::size_t second = result.find(mark, first + 2);
        if (second == std::string::npos) break;
        // For **a** b the marks are found at 0 and 3, so inner is the one character at 2, and the
        // search goes on from 8, just after </b>. Four asterisks in a row give an empty pair of
        // tags.
        std::string inner = result.substr(first + mark.size(), second - first - mark.size());
        std::string replaced = std::string(startSymbol) + inner + std::string(endSymbol);
        result.replace(first, second + mark.size() - first, replaced);
        // Continuing after the inserted text keeps the new tags from being searched for marks
        // themselves.
        searchFrom = first + replaced.size();
    }
    return result;
}

std::string StringExtentions::RemoveExclamationMark(const std::string& text) {
    // Takes off one mark at most: !!a becomes !a.
    if (!text.empty() && text[0] == '!') return text.substr(1);
    return text;
}

std::string StringExtentions::RemoveSpecialChars(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '_') result.push_back(c);
    return result;
}

std::string StringExtentions::CapitaliseAndAddColon(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = AsciiUpper(c);
    return result + ": ";
}

// Adds a mark even when one is there, so !a becomes !!a; ensureExclamationPresent is the variant
// that can be repeated without effect.
std::string StringExtentions::AddExclamationMark(const std::string& text) { return "!" + text; }

std::string StringExtentions::ensureExclamationPresent(const std::string& text) {
    if (text.empty() || text[0] == '!') return text;
    return "!" + text;
}

std::string StringExtentions::PrepareForIconPath(const std::string& text) {
    if (text.size() < 2) return text;
    // The last two characters are cut whatever they are, and the rest is lower-cased before the
    // suffix goes on: WoodXY gives wood_ico.
    std::string result = text.substr(0, text.size() - 2);
    for (char& c : result) c = AsciiLower(c);
    return result + "_ico";
}

std::string StringExtentions::AddIcoPath(const std::string& text) { return text + "_ico"; }

std::string StringHelper::Format(std::string_view data, std::string_view format) {
    return engine::text::RegexFirstGroupOrEmpty(data, format);
}
