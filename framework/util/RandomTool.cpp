/*
 * Draws the game's random numbers from one shared Mersenne Twister, created on the first draw
 * unless Seed came first. Whole numbers and bytes go through the two-bound NextInt; floats, bools
 * and signs go through NextDouble. Since they share one sequence, an added or dropped draw changes
 * the later results for a given seed.
 */
#include "framework/util/RandomTool.h"

#include <limits>
#include <optional>
#include <random>

#include "engine/core/Clock.h"

namespace {

std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    return generator;
}

std::mt19937& Source() {
    auto& generator = Generator();
    if (!generator) {
        // Local time in 100-ns ticks, cut to its low 32 bits.
        int64_t ticks = engine::Time::Current().Now().Ticks();
        generator.emplace(static_cast<uint32_t>(ticks & 0xFFFFFFFF));
    }
    return *generator;
}

}  // namespace

// Replaces the generator even after draws were made, so the same seed starts the same sequence
// again.
void RandomTool::Seed(uint32_t seed) { Generator().emplace(seed); }

int RandomTool::NextInt(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence the 1 taken off: 0 and 6 give 0 to 5. The check
    // above keeps the ends in order, which the distribution requires.
    std::uniform_int_distribution<int64_t> range(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(range(Source()));
}

int RandomTool::NextInt(int max) {
    if (max < 0) return max;
    return NextInt(0, max);
}

int RandomTool::NextInt() { return NextInt(0, std::numeric_limits<int>::max()); }

uint8_t RandomTool::NextByte() { return static_cast<uint8_t>(NextInt() & 0xFF); }
// The maximum is excluded: 255 gives 0 to 254, and 0 gives 0.
uint8_t RandomTool::NextByte(uint8_t max) { return static_cast<uint8_t>(NextInt(0, max)); }
uint8_t RandomTool::NextByte(uint8_t min, uint8_t max) { return static_cast<uint8_t>(NextInt(min, max)); }

double RandomTool::NextDouble() {
    // 53 random bits: never 1.
    auto& source = Source();
    // 27 bits from one draw and 26 from the next make the 53. Separate statements fix which draw
    // comes first, so a seed repeats its values.
    uint64_t high = source() >> 5;
    uint64_t low = source() >> 6;
    return static_cast<double>(high * 67108864u + low) / 9007199254740992.0;
}

float RandomTool::NextSingle() { return static_cast<float>(NextDouble()); }
float RandomTool::NextSingle(float min, float max) { return (max - min) * NextSingle() + min; }
bool RandomTool::NextBool(float ratio) { return NextDouble() <= ratio; }
bool RandomTool::NextBool(double ratio) { return NextDouble() <= ratio; }
bool RandomTool::NextBool() { return NextDouble() <= 0.5; }
int8_t RandomTool::NextSign() { return NextDouble() <= 0.5 ? 1 : -1; }
