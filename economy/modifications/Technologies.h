#pragma once

#include <string>
#include <string_view>

// The technologies other features ask about.
class Technologies {
public:
    static constexpr std::string_view Dealing = "Dealing";
    static constexpr std::string_view Careening = "Careening";
    static constexpr std::string_view Carrying = "Carrying";
    static constexpr std::string_view CulturalTrade = "CulturalTrade";
    static constexpr std::string_view Gambling = "Gambling";
    static constexpr std::string_view Risk = "Risk";

    // The player owns the technology: "!" + id is above 0.
    static bool IsOpen(std::string_view id);
};
