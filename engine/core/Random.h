#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace engine {

// A source of chance. Game code draws through Random::Current() so tests can
// seed it or put a scripted source in its place.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Float in [min, max], both ends included.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // Float in [0, 1], both ends included.
    virtual float Value() = 0;
    virtual void Seed(uint32_t seed) = 0;
};

class RandomSource final : public IRandomSource {
public:
    explicit RandomSource(uint32_t seed = std::random_device{}());
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;
    void Seed(uint32_t seed) override { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

class Random {
public:
    static IRandomSource& Current();
    // The source must outlive its use; nullptr returns to the default source.
    static void SetCurrent(IRandomSource* source);
    static void Seed(uint32_t seed) { Current().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) { return Current().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Current().Range(minInclusive, maxInclusive); }
    static float Value() { return Current().Value(); }
};

}  // namespace engine
