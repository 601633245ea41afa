/*
 * Rounds floating-point values to whole numbers or to a number of decimals, with halves going to
 * even or away from zero. Each public overload gives roundDigits its tie rule, digit cap and size
 * limit. Round and RoundToInt widen to double and use the half-to-even version.
 */
#include "engine/text/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::text {
namespace {

// By hand rather than std::nearbyint, which depends on the thread's rounding mode.
template <class T>
T roundEven(T value) {
    // Floor also works below zero: -2.5 gives floor -3 and diff 0.5, and since -3 is odd the
    // result is -2.
    T floor = std::floor(value);
    T diff = value - floor;
    if (diff > T(0.5)) return floor + 1;
    if (diff < T(0.5)) return floor;
    return std::fmod(floor, T(2)) == 0 ? floor : floor + 1;
}

template <class T>
T roundAway(T value) {
    T whole;
    T fraction = std::modf(value, &whole);
    if (std::fabs(fraction) >= T(0.5)) whole += value < 0 ? T(-1) : T(1);
    return whole;
}

template <class T>
T power10(int digits) {
    T p = 1;
    for (int i = 0; i < digits; ++i) p *= 10;
    return p;
}

template <class T, class F>
T roundDigits(T value, int digits, int maxDigits, T limit, F round) {
    // Returning large values early also keeps value * p from overflowing.
    if (!std::isfinite(value) || std::fabs(value) >= limit) return value;
    digits = std::clamp(digits, 0, maxDigits);
    T p = power10<T>(digits);
    T r = digits == 0 ? round(value) : round(value * p) / p;
    // Rounding -0.3 to even computes -1 + 1, which is +0, so the sign is put back to give -0.
    return r == 0 ? std::copysign(T(0), value) : r;
}

}  // namespace

double RoundHalfToEven(double value, int digits) {
    return roundDigits(value, digits, 15, 1e16, [](double v) { return roundEven(v); });
}
float RoundHalfToEven(float value, int digits) {
    return roundDigits(value, digits, 6, 1e8f, [](float v) { return roundEven(v); });
}
double RoundHalfAwayFromZero(double value, int digits) {
    return roundDigits(value, digits, 15, 1e16, [](double v) { return roundAway(v); });
}
float RoundHalfAwayFromZero(float value, int digits) {
    return roundDigits(value, digits, 6, 1e8f, [](float v) { return roundAway(v); });
}

float Round(float value) { return static_cast<float>(RoundHalfToEven(static_cast<double>(value))); }

int RoundToInt(float value) {
    // Converting NaN or an out-of-range value to int is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(value)) return 0;
    double r = RoundHalfToEven(static_cast<double>(value));
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace engine::text
