/*
 * Formats a number of seconds as minutes and seconds.
 */
#include "framework/helpers/UIExtentions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/Format.h"

namespace Utils {

namespace {

// Converting NaN or an out-of-range value to an integer is undefined in C++, so NaN becomes 0 and
// huge values are clamped just inside the int64_t range.
int64_t Truncate(double value) {
    if (std::isnan(value)) return 0;
    constexpr double limit = 9.0e18;
    if (value > limit) return static_cast<int64_t>(limit);
    if (value < -limit) return static_cast<int64_t>(-limit);
    return static_cast<int64_t>(value);
}

}  // namespace

std::string UIExtentions::FormatAsTime(float value) {
    int64_t minutes = Truncate(value / 60.0f);
    int64_t seconds = Truncate(value - static_cast<float>(minutes) * 60.0f);
    return engine::text::Format("{0:00}:{1:00}", minutes, seconds);
}

}  // namespace Utils
