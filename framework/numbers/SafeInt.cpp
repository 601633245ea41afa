/*
 * Stores ints as unsigned bit patterns in SafeValue and gives them arithmetic that is defined for
 * every pair of operands. The operators in the header decode both sides and call the static
 * helpers here, which wrap the result in a new object.
 */
#include "framework/numbers/SafeInt.h"

#include <bit>
#include <cmath>
#include <limits>

#include "framework/numbers/NumberText.h"

namespace AntiCheat {

SafeInt::SafeInt(int32_t value) : SafeValue(std::bit_cast<uint32_t>(value)) {}

int32_t SafeInt::Value() const { return std::bit_cast<int32_t>(Decode()); }

void SafeInt::Set(int32_t value) { Encode(std::bit_cast<uint32_t>(value)); }

SafeInt SafeInt::FromJsonNumber(double number) {
    // 3.0 is accepted as 3, while 3.5, NaN and infinities give 0.
    if (!std::isfinite(number) || std::trunc(number) != number) return SafeInt();
    // The range test must come before the cast, since converting an out-of-range double to int is
    // undefined. Both limits are exact in a double.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return SafeInt();
    return SafeInt(static_cast<int32_t>(number));
}

SafeInt SafeInt::ParseOrZero(std::string_view text) { return SafeInt(NumberText::ParseInt(text).value_or(0)); }

// Wrap-around is done on unsigned words: signed overflow is undefined in C++.
SafeInt SafeInt::Add(int32_t l, int32_t r) {
    // 2147483647 + 1 wraps to -2147483648.
    return SafeInt(static_cast<int32_t>(static_cast<uint32_t>(l) + static_cast<uint32_t>(r)));
}

SafeInt SafeInt::Subtract(int32_t l, int32_t r) {
    return SafeInt(static_cast<int32_t>(static_cast<uint32_t>(l) - static_cast<uint32_t>(r)));
}

SafeInt SafeInt::Multiply(int32_t l, int32_t r) {
    // The low 32 bits are kept: 65536 * 65536 gives 0.
    return SafeInt(static_cast<int32_t>(static_cast<uint32_t>(l) * static_cast<uint32_t>(r)));
}

SafeInt SafeInt::Divide(int32_t l, int32_t r) {
    // A zero divisor gives 0, as integer division by zero is undefined.
    if (r == 0) return SafeInt();
    // The smallest int divided by -1 does not fit: it stays itself.
    if (r == -1) return Subtract(0, l);
    return SafeInt(l / r);
}

}  // namespace AntiCheat
