#pragma once

#include <string>

namespace Utils {

class UIExtentions {
public:
    // Whole minutes and the whole seconds left, "mm:ss" with at least two
    // digits each: 75 gives 01:15, 6000 gives 100:00.
    static std::string FormatAsTime(float value);
};

}  // namespace Utils
