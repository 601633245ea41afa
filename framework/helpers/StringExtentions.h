#pragma once

#include <string>
#include <string_view>

// Id and text chores. Inventory-only ids start with "!", icon names end in "_ico".
class StringExtentions {
public:
    static constexpr std::string_view boldMark = "**";
    static constexpr std::string_view italicMark = "##";

    // **a** becomes <b>a</b>, ##a## becomes <i>a</i>; an unpaired mark stays.
    static std::string FormattingByDoubleRules(const std::string& text);
    // Each pair of marks around some text becomes startSymbol ... endSymbol.
    static std::string CheckMark(const std::string& text, std::string_view mark, std::string_view startSymbol,
                                 std::string_view endSymbol);
    static std::string RemoveExclamationMark(const std::string& text);
    static std::string RemoveSpecialChars(const std::string& text);
    // Upper case in the invariant culture, then ": ".
    static std::string CapitaliseAndAddColon(const std::string& text);
    static std::string AddExclamationMark(const std::string& text);
    static std::string ensureExclamationPresent(const std::string& text);
    // "resource_xy" -> "resource_ico": the last two characters give way to the
    // icon suffix. Shorter texts come back unchanged.
    static std::string PrepareForIconPath(const std::string& text);
    static std::string AddIcoPath(const std::string& text);
};

class StringHelper {
public:
    // The first capture group of the first match of the pattern format in
    // data; empty when nothing matches or the pattern is malformed.
    static std::string Format(std::string_view data, std::string_view format);
};
