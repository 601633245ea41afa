#pragma once

#include <concepts>
#include <string_view>

#include "framework/numbers/SafeValue.h"

namespace AntiCheat {

// A float that is never held as a plain number. Arithmetic returns new objects;
// Set replaces the held value as an assignment would (used by readers).
class SafeFloat : public SafeValue {
public:
    SafeFloat() = default;
    SafeFloat(int value);
    SafeFloat(float value);

    float Value() const;
    float Get() const { return Value(); }
    void Set(float value);
    operator float() const { return Value(); }

    // The number a JSON writer should emit: the double nearest the float's
    // shortest round-trip text, so 0.1f is written as 0.1 and 12 as 12.0.
    double ToJsonNumber() const;
    // A JSON number token: out of the float range reads as 0.
    static SafeFloat FromJsonNumber(double number);
    // Text as the invariant culture reads a float (blanks, sign, thousands
    // commas, exponent, "Infinity", "-Infinity", "NaN"); anything else is 0.
    static SafeFloat ParseOrZero(std::string_view text);

    friend SafeFloat operator+(const SafeFloat& l, const SafeFloat& r) { return SafeFloat(l.Value() + r.Value()); }
    friend SafeFloat operator-(const SafeFloat& l, const SafeFloat& r) { return SafeFloat(l.Value() - r.Value()); }
    friend SafeFloat operator*(const SafeFloat& l, const SafeFloat& r) { return SafeFloat(l.Value() * r.Value()); }
    friend SafeFloat operator/(const SafeFloat& l, const SafeFloat& r) { return SafeFloat(l.Value() / r.Value()); }

    // A float (or an int, widened to float) on the right.
    template <class T>
        requires std::same_as<T, float> || std::integral<T>
    friend SafeFloat operator+(const SafeFloat& l, T r) { return SafeFloat(l.Value() + static_cast<float>(r)); }
    template <class T>
        requires std::same_as<T, float> || std::integral<T>
    friend SafeFloat operator-(const SafeFloat& l, T r) { return SafeFloat(l.Value() - static_cast<float>(r)); }
    template <class T>
        requires std::same_as<T, float> || std::integral<T>
    friend SafeFloat operator*(const SafeFloat& l, T r) { return SafeFloat(l.Value() * static_cast<float>(r)); }
    template <class T>
        requires std::same_as<T, float> || std::integral<T>
    friend SafeFloat operator/(const SafeFloat& l, T r) { return SafeFloat(l.Value() / static_cast<float>(r)); }
};

}  // namespace AntiCheat
