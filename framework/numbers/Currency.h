#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Utils {

// An immutable whole amount of unlimited size. Every operation returns a new
// amount. Conversions from floating point round to one decimal place (halves
// to even) and then cut the fraction toward zero; infinities become the
// largest finite value of their sign and NaN becomes 0.
class Currency {
public:
    Currency();
    explicit Currency(int32_t value);
    explicit Currency(int64_t value);
    explicit Currency(uint64_t value);
    template <std::signed_integral T>
        requires(!std::same_as<T, int32_t> && !std::same_as<T, int64_t>)
    explicit Currency(T value) : Currency(static_cast<int64_t>(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, uint64_t> && !std::same_as<T, bool>)
    explicit Currency(T value) : Currency(static_cast<uint64_t>(value)) {}
    // Decimal digits with an optional sign and surrounding blanks; anything else is 0.
    explicit Currency(std::string_view text);
    explicit Currency(const char* text) : Currency(std::string_view(text ? text : "")) {}
    explicit Currency(double value);
    explicit Currency(float value);
    Currency(const Currency& other);
    Currency& operator=(const Currency& other);
    ~Currency();

    static const Currency& Zero();
    static const Currency& One();

    bool IsZero() const;
    bool Equals(const Currency& other) const { return Compare(other) == 0; }
    size_t GetHashCode() const;
    std::string ToString() const;
    double ToDouble() const;
    // Empty when the amount does not fit 32 bits.
    std::optional<int32_t> ToInteger() const;
    // The exact amount as a big integer: ToBigInteger<Utils::BigInteger>()
    // with "framework/numbers/BigInteger.h", which keeps the slow header out of here.
    template <typename BigInteger>
    BigInteger ToBigInteger() const {
        return BigInteger(ToString());
    }

    Currency Abs() const;
    Currency operator-() const;

    // Exact arithmetic.
    friend Currency operator+(const Currency& l, const Currency& r);
    friend Currency operator-(const Currency& l, const Currency& r);
    friend Currency operator*(const Currency& l, const Currency& r);
    template <std::integral T>
    friend Currency operator+(const Currency& l, T r) { return l + Currency(r); }
    template <std::integral T>
    friend Currency operator-(const Currency& l, T r) { return l - Currency(r); }
    template <std::integral T>
    friend Currency operator*(const Currency& l, T r) { return l * Currency(r); }
    template <std::integral T>
    friend Currency operator-(T l, const Currency& r) { return Currency(l) - r; }
    // Integer division toward zero; a divisor of 0 gives 0.
    template <std::integral T>
    friend Currency operator/(const Currency& l, T r) { return l.DivideExact(Currency(r)); }

    // With floating point.
    friend Currency operator+(const Currency& l, float r);   // r rounded to an integer (halves to even) first
    friend Currency operator-(const Currency& l, float r);   // r rounded to an integer (halves to even) first
    friend Currency operator-(const Currency& l, double r);  // r cut to an integer first
    friend Currency operator+(const Currency& l, double r);  // in double, back as from a double
    friend Currency operator*(const Currency& l, float r);
    friend Currency operator*(const Currency& l, double r);
    friend Currency operator/(const Currency& l, float r);
    friend float operator/(const Currency& l, double r);
    friend double operator/(const Currency& l, const Currency& r);

    Currency MultAndRoundUp(double multiplier) const;
    Currency MultAndRoundUp(const Currency& multiplier) const;
    Currency MultAndRound(double multiplier) const;

    // Exact; a negative power goes through double as Pow(double) does.
    Currency Pow(int power) const;
    Currency Pow(double power) const;
    Currency PowAndRoundUp(double power) const;
    Currency PowFloor(double power) const;
    double PowDouble(double power) const;
    static Currency Pow(double value, const Currency& power);
    static Currency Pow(double value, int power);
    Currency Sqrt() const;
    // Natural logarithm of the exact amount, also beyond the double range.
    Currency Log() const;
    static Currency Log(const Currency& value, double base);

    // One when other is zero, else the integer quotient.
    Currency Div(const Currency& other) const;
    Currency Div(double other) const;

    static Currency Clamp(const Currency& value, const Currency& min, const Currency& max);
    static Currency ClampMin(const Currency& value, const Currency& min);
    static Currency ClampMax(const Currency& value, const Currency& max);

    friend bool operator==(const Currency& l, const Currency& r) { return l.Compare(r) == 0; }
    friend std::strong_ordering operator<=>(const Currency& l, const Currency& r) { return l.Compare(r) <=> 0; }
    // A float is cut to an integer before comparing.
    friend bool operator==(const Currency& l, float r) { return l.CompareTruncated(r) == 0; }
    friend std::strong_ordering operator<=>(const Currency& l, float r) { return l.CompareTruncated(r) <=> 0; }
    template <std::integral T>
    friend bool operator==(const Currency& l, T r) { return l.Compare(Currency(r)) == 0; }
    template <std::integral T>
    friend std::strong_ordering operator<=>(const Currency& l, T r) { return l.Compare(Currency(r)) <=> 0; }

private:
    struct Impl;
    explicit Currency(std::unique_ptr<Impl> impl);
    int Compare(const Currency& other) const;
    int CompareTruncated(float other) const;
    Currency DivideExact(const Currency& divisor) const;

    std::unique_ptr<Impl> impl;
};

}  // namespace Utils

template <>
struct std::hash<Utils::Currency> {
    size_t operator()(const Utils::Currency& value) const { return value.GetHashCode(); }
};
