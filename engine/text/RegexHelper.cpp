/*
 * Searches text with cached regular expressions and returns one capture group as an optional
 * string. A call checks the text length, takes the compiled pattern from a process-wide cache and
 * then searches; a failure at any of these steps ends in nullopt. RegexFirstGroupOrEmpty wraps
 * this and turns nullopt into empty text.
 */
#include "engine/text/RegexHelper.h"

#include <map>
#include <memory>
#include <mutex>
#include <regex>

#include "engine/core/Debug.h"

namespace engine::text {
namespace {

// Compiling a std::regex is slow and the game reuses a handful of patterns.
std::shared_ptr<const std::regex> compiled(std::string_view pattern) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::regex>, std::less<>> cache;
    // Held during compilation too, so two threads cannot compile the same pattern twice. The
    // search itself runs after the lock is released.
    std::lock_guard lock(mutex);
    auto it = cache.find(pattern);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const std::regex> re;
    try {
        re = std::make_shared<const std::regex>(std::string(pattern), std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
        Debug::LogWarning(std::string("Bad regular expression \"") + std::string(pattern) + "\": " + e.what());
    }
    // A malformed pattern is stored as null, so later calls fail at once without compiling or
    // logging again.
    cache.emplace(std::string(pattern), re);
    return re;
}

}  // namespace

std::optional<std::string> RegexGroup(std::string_view text, std::string_view pattern, size_t group) {
    if (text.size() > MaxRegexTextLength) {
        Debug::LogWarning("RegexGroup: a text of " + std::to_string(text.size()) + " characters is not searched");
        return std::nullopt;
    }
    std::shared_ptr<const std::regex> re = compiled(pattern);
    if (!re) return std::nullopt;
    std::match_results<std::string_view::const_iterator> match;
    try {
        if (!std::regex_search(text.begin(), text.end(), match, *re)) return std::nullopt;
    } catch (const std::regex_error&) {
        return std::nullopt;  // e.g. the backtracking limit on a huge text
    }
    // A group can exist without matching: "(a)|b" on "b" has a group 1 that took no part.
    if (group >= match.size() || !match[group].matched) return std::nullopt;
    return match[group].str();
}

std::string RegexFirstGroupOrEmpty(std::string_view text, std::string_view pattern) {
    return RegexGroup(text, pattern, 1).value_or(std::string());
}

}  // namespace engine::text
