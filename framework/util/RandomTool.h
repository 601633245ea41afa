#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The game's own generator, apart from the engine's random source: a draw from
// one does not move the other. Main thread only; it has no lock.
class RandomTool {
public:
    // Uniform in [min, max); min when the range is empty.
    static int NextInt(int min, int max);
    // max itself when max is negative, else uniform in [0, max).
    static int NextInt(int max);
    // Uniform in [0, 2^31 - 1).
    static int NextInt();

    // The element at NextInt(size); the type's default for an empty sequence.
    template <class T>
    static T NextChoice(std::span<const T> values) {
        if (values.empty()) return T{};
        return values[static_cast<size_t>(NextInt(static_cast<int>(values.size())))];
    }
    template <class T>
    static T NextChoice(const std::vector<T>& values) {
        return NextChoice(std::span<const T>(values));
    }

    static uint8_t NextByte();
    static uint8_t NextByte(uint8_t max);
    static uint8_t NextByte(uint8_t min, uint8_t max);
    // Uniform in [0, 1).
    static double NextDouble();
    static float NextSingle();
    static float NextSingle(float min, float max);
    static bool NextBool(float ratio);
    static bool NextBool(double ratio);
    static bool NextBool();
    static int8_t NextSign();

    // The generator is seeded from the clock on first use; tests seed it here.
    static void Seed(uint32_t seed);
};
