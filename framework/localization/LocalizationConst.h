#pragma once

#include <string_view>

// Localisation ids the code names directly.
class LocalizationConst {
public:
    class Military {
    public:
        static constexpr std::string_view BATTLE_DRAW = "battle_draw";
        static constexpr std::string_view BATTLE_DRAW_EXPANSION = "battle_draw_expansion";
    };
};
