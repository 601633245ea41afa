#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Regular expressions with the runtime's default options as far as the game
// uses them (ECMAScript syntax, case-sensitive, first match anywhere in the text).
namespace engine::text {

// The standard matcher recurses about once per character, so a long text can
// overflow the stack, which no catch stops. Texts longer than this are refused.
inline constexpr std::size_t MaxRegexTextLength = 4096;

// The text of capture group `group` of the first match of `pattern` in `text`;
// nothing when there is no match, the group did not take part, the group does
// not exist, the pattern is malformed (logged once per pattern), or the text is
// longer than MaxRegexTextLength (logged).
std::optional<std::string> RegexGroup(std::string_view text, std::string_view pattern, size_t group = 1);

// The first capture group of the first match, or the empty text.
std::string RegexFirstGroupOrEmpty(std::string_view text, std::string_view pattern);

}  // namespace engine::text
