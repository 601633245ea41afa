#pragma once

#include <string_view>

namespace Utils {

// Fixed English labels, localization keys and separators. Screens take their
// texts from the localization keeper; these are the few fixed ones.
class LabelsContainer {
public:
    // Localization keys.
    static constexpr std::string_view ShareLoc = "share_loc";
    static constexpr std::string_view OkayLoc = "Okay_loc";
    static constexpr std::string_view OkayLargeLoc = "OkayLarge_loc";

    // Fixed English texts of the refusals and prompts.
    static constexpr std::string_view NotEnoughCrew = "Not enough crew";
    static constexpr std::string_view Yes = "Yes";
    static constexpr std::string_view No = "No";
    static constexpr std::string_view Ok = "OK";

    // Separators.
    static constexpr char Space = ' ';
    static constexpr char Slash = '/';
    static constexpr char Colon = ':';
    static constexpr char Plus = '+';
    static constexpr std::string_view NewLine = "\n";
};

}  // namespace Utils
