#pragma once

#include <span>
#include <string>
#include <string_view>

// The game's short number texts: at most three decimals, invariant culture.
class NumberFormatter {
public:
    // prefix + c as "{0:0.###}" + postfix.
    static std::string simpleFormatNumber(double c, std::string_view prefix = {}, std::string_view postfix = {});

    // Write into a fixed buffer at position and return the next free position.
    // Writing stops at the buffer's end: a full buffer (or a position outside
    // it) takes nothing and the position comes back unchanged.
    static int appendChar(std::span<char> buffer, int position, char c);
    static int copyString(std::span<char> buffer, int position, std::string_view text);
};
