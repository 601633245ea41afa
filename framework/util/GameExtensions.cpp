/*
 * Picks an index with a chance set by its weight, and draws floats from a range. Both pickers lay
 * the weights end to end, draw one number and walk along until a stretch contains it. If none
 * does, they log a warning and pick an index evenly.
 */
#include "framework/util/GameExtensions.h"

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace Utils {
namespace {

// Text of a float for log lines; to be routed through the engine's invariant
// formatting once it is there.
std::string FloatText(float value) { return fmt::format("{}", value); }

// Each weight followed by ",".
template <class T, class F>
std::string JoinWeights(std::span<const T> weights, F&& text) {
    std::string joined;
    for (const T& weight : weights) {
        joined += text(weight);
        joined += ',';
    }
    return joined;
}

int32_t WrappingAdd(int32_t l, int32_t r) {
    // Signed overflow is undefined in C++, so the sum is made unsigned, where it wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(l) + static_cast<uint32_t>(r));
}

}  // namespace

int GameExtensions::GetRandomIndexByInt(std::span<const int> weights) {
    const int count = static_cast<int>(weights.size());
    if (count == 1) return 0;
    int32_t sum = 0;
    for (int weight : weights) sum = WrappingAdd(sum, weight);
    if (sum == 0) return 0;

    // The draw 0 belongs to index 0 even when its weight is 0; leave it out then,
    // so every other index still owns exactly its weight.
    const int lowest = weights[0] == 0 ? 1 : 0;
    // The upper bound is excluded, so 1 is added to make the sum itself a possible draw.
    const int r = engine::Random::Range(lowest, WrappingAdd(sum, 1));

    // Weights 2 and 3 give draws 0 to 5: 0, 1 and 2 fall to index 0, and 3, 4 and 5 to index 1.
    // The 64-bit start keeps the running total from overflowing.
    int64_t start = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t end = i == count - 1 ? sum : start + weights[i];
        if (weights[i] != 0 && r >= start && r <= end) return i;
        start += weights[i];
    }

    engine::Debug::LogWarning(fmt::format("GetRandomIndexByInt error with random value {} and weights {}", r,
                                          JoinWeights(weights, [](int w) { return std::to_string(w); })));
    return engine::Random::Range(0, count);
}

int GameExtensions::GetRandomIndexByFloat(std::span<const float> weights) {
    const int count = static_cast<int>(weights.size());
    if (count == 1) return 0;
    float sum = 0;
    for (float weight : weights) sum += weight;
    std::vector<float> shares;
    shares.reserve(weights.size());
    // Two or more weights that sum to 0 give shares that are not numbers or are infinite here.
    // With all weights zero every comparison below fails, and the even pick at the end decides.
    for (float weight : weights) shares.push_back(weight / sum);

    const float v = engine::Random::Value();
    float start = 0;
    for (int i = 0; i < count; ++i) {
        // Weights 1 and 3 give shares 0.25 and 0.75, so 0.6 picks index 1. The last stretch ends
        // at exactly 1, because rounded shares may add up to slightly less.
        const float end = i == count - 1 ? 1.0f : start + shares[i];
        if (v >= start && v <= end) return i;
        start += shares[i];
    }

    engine::Debug::LogWarning(fmt::format("GetRandomIndexByFloat error with random value {} and weights {}",
                                          FloatText(v), JoinWeights(weights, FloatText)));
    return engine::Random::Range(0, count);
}

float GameExtensions::GetRandomInRange(float minValue, float maxValue) { return engine::Random::Range(minValue, maxValue); }

}  // namespace Utils
