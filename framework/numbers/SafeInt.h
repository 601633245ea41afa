#pragma once

#include <cstdint>
#include <string_view>

#include "framework/numbers/SafeValue.h"

namespace AntiCheat {

// A 32-bit int that is never held as a plain number. Arithmetic wraps around
// and returns new objects; Set replaces the held value as an assignment would.
class SafeInt : public SafeValue {
public:
    SafeInt() = default;
    SafeInt(int32_t value);

    int32_t Value() const;
    int32_t Get() const { return Value(); }
    void Set(int32_t value);
    operator int32_t() const { return Value(); }

    // A JSON number token: a fraction or a number outside the int range reads as 0.
    static SafeInt FromJsonNumber(double number);
    // Text as the invariant culture reads an int (blanks, sign, digits); anything else is 0.
    static SafeInt ParseOrZero(std::string_view text);

    friend SafeInt operator+(const SafeInt& l, const SafeInt& r) { return Add(l.Value(), r.Value()); }
    friend SafeInt operator-(const SafeInt& l, const SafeInt& r) { return Subtract(l.Value(), r.Value()); }
    friend SafeInt operator*(const SafeInt& l, const SafeInt& r) { return Multiply(l.Value(), r.Value()); }
    friend SafeInt operator/(const SafeInt& l, const SafeInt& r) { return Divide(l.Value(), r.Value()); }
    friend SafeInt operator+(const SafeInt& l, int32_t r) { return Add(l.Value(), r); }
    friend SafeInt operator-(const SafeInt& l, int32_t r) { return Subtract(l.Value(), r); }
    friend SafeInt operator*(const SafeInt& l, int32_t r) { return Multiply(l.Value(), r); }
    friend SafeInt operator/(const SafeInt& l, int32_t r) { return Divide(l.Value(), r); }

private:
    static SafeInt Add(int32_t l, int32_t r);
    static SafeInt Subtract(int32_t l, int32_t r);
    static SafeInt Multiply(int32_t l, int32_t r);
    static SafeInt Divide(int32_t l, int32_t r);
};

}  // namespace AntiCheat
