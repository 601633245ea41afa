#pragma once

#include <cstdint>

// Rounding with the managed runtime's Math.Round semantics. `digits` is the
// number of decimals kept: 0..15 for doubles, 0..6 for floats (values outside
// are clamped). Decimal rounding scales by a power of ten, rounds and scales
// back in the value's own type, so the product's binary value decides:
// RoundHalfAwayFromZero(1.005, 2) is 1 (1.005 x 100 is 100.49999999999999),
// while RoundHalfToEven(2.675, 2) is 2.68 (2.675 x 100 is exactly 267.5).
// Values too large to have a fraction (1e16 for doubles, 1e8 for floats) and
// non-finite values come back unchanged.
namespace engine::text {

// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfToEven(double value, int digits = 0);
float RoundHalfToEven(float value, int digits = 0);

// Halves go away from zero: 2.5 -> 3, -2.5 -> -3.
double RoundHalfAwayFromZero(double value, int digits = 0);
float RoundHalfAwayFromZero(float value, int digits = 0);

// The game engine's float rounding to a whole number: halves to even.
// RoundToInt saturates at the int range and gives 0 for NaN.
float Round(float value);
int RoundToInt(float value);

}  // namespace engine::text
