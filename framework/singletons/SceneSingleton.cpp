/*
 * Prepares the two texts that the scene singleton template needs, an object name and a log line.
 */
#include "framework/singletons/SceneSingleton.h"

namespace Analytics::SceneSingletonTexts {

std::string ShortTypeName(const std::string& fullName) {
    // Template arguments may hold "::" too; cut only before the outer name.
    std::size_t depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        // For "A::B<C::D>" the cut falls at i = 1, so start becomes 3 and "B<C::D>" remains.
        if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

std::string IsDestroyed(const std::string& typeName) { return "[SceneSingleton] " + typeName + " s_IsDestroyed: True"; }

}  // namespace Analytics::SceneSingletonTexts
