/*
 * Builds short number texts as strings, and copies characters into a caller's fixed buffer without
 * passing its end.
 */
#include "framework/localization/NumberFormatter.h"

#include "engine/text/NumberFormatter.h"

std::string NumberFormatter::simpleFormatNumber(double c, std::string_view prefix, std::string_view postfix) {
    std::string text(prefix);
    // Trailing zeros are dropped: 2.50 shows as "2.5" and 2 as "2".
    text += engine::text::ToString(c, "0.###");
    text += postfix;
    return text;
}

int NumberFormatter::appendChar(std::span<char> buffer, int position, char c) {
    if (position < 0 || static_cast<std::size_t>(position) >= buffer.size()) return position;
    buffer[static_cast<std::size_t>(position)] = c;
    return position + 1;
}

int NumberFormatter::copyString(std::span<char> buffer, int position, std::string_view text) {
    for (char c : text) {
        int next = appendChar(buffer, position, c);
        // An unchanged position means there is no room, so the rest of text is cut.
        if (next == position) break;
        position = next;
    }
    return position;
}
