#pragma once

#include <cstdint>

namespace AntiCheat {

// Keeps a 32-bit pattern twice, each copy under its own mask, so the plain
// number never sits in memory. A copy changed from outside no longer matches
// its twin and the value reads as 0.
class SafeValue {
protected:
    SafeValue() { Encode(0); }
    explicit SafeValue(uint32_t pattern) { Encode(pattern); }

    void Encode(uint32_t v) {
        a = v ^ A_MASK;
        b = v ^ B_MASK;
    }
    uint32_t Decode() const { return a == ~b ? a ^ A_MASK : 0u; }

private:
    static constexpr uint32_t A_MASK = 0x5A3C96E1u;
    static constexpr uint32_t B_MASK = ~A_MASK;

    uint32_t a;
    uint32_t b;
};

}  // namespace AntiCheat
