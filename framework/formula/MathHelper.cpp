/*
 * Rolls a chance against the engine's random value and tests numbers for equality, keeping no
 * state.
 */
#include "framework/formula/MathHelper.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace MathParserTK {

bool MathHelper::IsRandom(float p) { return engine::Random::Value() < p; }

bool MathHelper::IsResultLessThanZero(float a, float b) {
    // Two equal infinities differ by NaN, so they do not pass.
    return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
}

bool MathHelper::IsResultLessThanZero(int a, int b) { return a == b; }

}  // namespace MathParserTK
