/*
 * Draws numbers from a seeded Mersenne Twister and hands callers one shared source, which can be
 * swapped for another.
 */
#include "engine/core/Random.h"

namespace engine {

RandomSource::RandomSource(uint32_t seed) : engine_(seed) {}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(engine_));
}

float RandomSource::Value() {
    // Divide by the top value so that both 0 and 1 can come out.
    return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max()));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + Value() * (maxInclusive - minInclusive);
}

namespace {
IRandomSource*& currentSource() {
    static IRandomSource* source = nullptr;
    return source;
}
RandomSource& defaultSource() {
    static RandomSource source;
    return source;
}
}  // namespace

IRandomSource& Random::Current() {
    IRandomSource* s = currentSource();
    // The default source is built, and seeded from the random device, the first time no source is
    // set.
    return s ? *s : defaultSource();
}

void Random::SetCurrent(IRandomSource* source) { currentSource() = source; }

}  // namespace engine
