/*
 * Implements a whole number of unlimited size on Boost's cpp_int, kept behind a pointer in Impl.
 * Sums, differences, products and DivideExact between two Currency values are exact. Products with
 * a float or double, fractional powers, roots and logarithms are computed in double, which holds
 * about 15 to 17 significant digits, and come back through the double constructor. That
 * constructor rounds to one decimal, cuts the rest, and maps NaN to 0 and infinities to the
 * largest finite value, so a non-finite result still gives a number.
 */
#include "framework/numbers/Currency.h"

// The only translation unit that sees Boost.Multiprecision: it is slow to compile.
#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>

namespace Utils {

using BigInt = boost::multiprecision::cpp_int;

struct Currency::Impl {
    BigInt value;
};

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Rounds to the nearest integer, halves to even (the default rounding mode).
double RoundHalfEven(double value) { return std::nearbyint(value); }

// One decimal place, halves to even; beyond 1e16 a double has no decimals to round.
double RoundOneDecimal(double value) {
    if (std::fabs(value) < 1e16) return RoundHalfEven(value * 10.0) / 10.0;
    return value;
}

// Infinities become the largest finite value of their sign, NaN becomes 0.
double MakeFinite(double value, double largest) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? largest : -largest;
    return value;
}

// Exact conversion of a whole, finite double.
BigInt FromWholeDouble(double whole) {
    // Below this bound the value fits an int64_t, whose maximum is about 9.22e18, so the cast is
    // exact.
    if (std::fabs(whole) < 9.0e18) return BigInt(static_cast<int64_t>(whole));
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(whole), &exponent);
    // A double carries 53 significant bits, so the scaled mantissa is whole. From 9.0e18 on the
    // exponent is at least 63 and the shift stays positive: 2^70 has mantissa 0.5 and exponent 71,
    // giving 2^52 shifted by 18.
    BigInt result = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    result <<= (exponent - 53);
    return whole < 0 ? BigInt(-result) : result;
}

BigInt FromDouble(double value) {
    value = MakeFinite(value, std::numeric_limits<double>::max());
    // Rounding before the cut absorbs small errors: 2.96 becomes 3.0 and then 3, while 2.94
    // becomes 2.9 and then 2.
    return FromWholeDouble(std::trunc(RoundOneDecimal(value)));
}

BigInt FromFloat(float value) {
    double wide = MakeFinite(static_cast<double>(value), static_cast<double>(std::numeric_limits<float>::max()));
    return FromWholeDouble(std::trunc(RoundOneDecimal(wide)));
}

// The real part of the complex power, so a negative base with a fractional
// power still gives a number.
double PowReal(double base, double power) {
    // Tested before the zero base, so 0 to the power 0 is 1; zero to any other power is 0,
    // negative powers included.
    if (power == 0.0) return 1.0;
    if (base == 0.0) return 0.0;
    if (base > 0.0 || std::trunc(power) == power) return std::pow(base, power);
    // -8 to the power 1/3 gives 2 * cos(pi/3), which is 1.
    return std::pow(-base, power) * std::cos(power * std::numbers::pi);
}

double NaturalLog(const BigInt& value) {
    if (value.is_zero()) return -std::numeric_limits<double>::infinity();
    if (value < 0) return std::numeric_limits<double>::quiet_NaN();
    unsigned bits = boost::multiprecision::msb(value);
    // A double ends just below 2^1024, so larger values take the other way: 2^1000 splits into
    // 2^63 and a shift of 937, giving 1000 * ln 2, about 693.1.
    if (bits < 1000) return std::log(value.convert_to<double>());
    // Keep the top 64 bits; the rest only scales by a power of two.
    unsigned shift = bits - 63;
    BigInt top = value >> shift;
    return std::log(top.convert_to<double>()) + static_cast<double>(shift) * std::numbers::ln2;
}

}  // namespace

Currency::Currency() : impl(std::make_unique<Impl>()) {}
Currency::Currency(std::unique_ptr<Impl> value) : impl(std::move(value)) {}
Currency::Currency(int32_t value) : impl(std::make_unique<Impl>(Impl{BigInt(value)})) {}
Currency::Currency(int64_t value) : impl(std::make_unique<Impl>(Impl{BigInt(value)})) {}
Currency::Currency(uint64_t value) : impl(std::make_unique<Impl>(Impl{BigInt(value)})) {}
Currency::Currency(double value) : impl(std::make_unique<Impl>(Impl{FromDouble(value)})) {}
Currency::Currency(float value) : impl(std::make_unique<Impl>(Impl{FromFloat(value)})) {}

Currency::Currency(std::string_view text) : impl(std::make_unique<Impl>()) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // From here an early return leaves the value at 0, so "-" and "1.5" both read as 0, while
    // "-007" reads as -7.
    if (text.empty()) return;
    for (char c : text) {
        if (c < '0' || c > '9') return;
    }
    // Boost reads a leading 0 as octal: strip the zeros first.
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    BigInt parsed{std::string(text)};
    impl->value = negative ? BigInt(-parsed) : parsed;
}

Currency::Currency(const Currency& other) : impl(std::make_unique<Impl>(*other.impl)) {}

Currency& Currency::operator=(const Currency& other) {
    if (this != &other) *impl = *other.impl;
    return *this;
}

// Defined here because deleting the Impl needs its full type.
Currency::~Currency() = default;

const Currency& Currency::Zero() {
    // Built on the first call, so other static objects can use it during their own start-up.
    static const Currency zero;
    return zero;
}

const Currency& Currency::One() {
    static const Currency one(1);
    return one;
}

bool Currency::IsZero() const { return impl->value.is_zero(); }

size_t Currency::GetHashCode() const { return std::hash<std::string>{}(ToString()); }

std::string Currency::ToString() const { return impl->value.str(); }

double Currency::ToDouble() const { return impl->value.convert_to<double>(); }

std::optional<int32_t> Currency::ToInteger() const {
    if (impl->value < std::numeric_limits<int32_t>::min() || impl->value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return impl->value.convert_to<int32_t>();
}

int Currency::Compare(const Currency& other) const { return impl->value.compare(other.impl->value); }

// Drops the fraction without first rounding to one decimal as the constructor does: 2.99 is
// compared as 2, where Currency(2.99f) would be 3.
int Currency::CompareTruncated(float other) const {
    double wide = MakeFinite(static_cast<double>(other), static_cast<double>(std::numeric_limits<float>::max()));
    return impl->value.compare(FromWholeDouble(std::trunc(wide)));
}

Currency Currency::Abs() const { return Currency(std::make_unique<Impl>(Impl{boost::multiprecision::abs(impl->value)})); }

Currency Currency::operator-() const { return Currency(std::make_unique<Impl>(Impl{BigInt(-impl->value)})); }

Currency operator+(const Currency& l, const Currency& r) {
    // BigInt(...) evaluates the sum at once, since Boost's operators may return an unevaluated
    // expression.
    return Currency(std::make_unique<Currency::Impl>(Currency::Impl{BigInt(l.impl->value + r.impl->value)}));
}

Currency operator-(const Currency& l, const Currency& r) {
    return Currency(std::make_unique<Currency::Impl>(Currency::Impl{BigInt(l.impl->value - r.impl->value)}));
}

Currency operator*(const Currency& l, const Currency& r) {
    return Currency(std::make_unique<Currency::Impl>(Currency::Impl{BigInt(l.impl->value * r.impl->value)}));
}

Currency Currency::DivideExact(const Currency& divisor) const {
    // A zero divisor would throw inside the big-integer library.
    if (divisor.IsZero()) return Currency();
    // Truncates toward zero: 7 / 2 is 3 and -7 / 2 is -3.
    return Currency(std::make_unique<Impl>(Impl{BigInt(impl->value / divisor.impl->value)}));
}

namespace {
// A float as a whole number, halves to even; a non-finite float maps as the constructor does.
Currency RoundedFloat(float value) {
    if (!std::isfinite(value)) return Currency(value);
    // 2.5 becomes 2 and 3.5 becomes 4.
    return Currency(RoundHalfEven(static_cast<double>(value)));
}
}  // namespace

Currency operator+(const Currency& l, float r) { return l + RoundedFloat(r); }
Currency operator-(const Currency& l, float r) { return l - RoundedFloat(r); }

Currency operator-(const Currency& l, double r) {
    if (!std::isfinite(r)) return l - Currency(r);
    // Cuts the fraction, then subtracts exactly: 10 - 0.96 stays 10.
    return l - Currency(std::trunc(r));
}

// Rounds the sum, not the operand: 10 + 0.96 is 10.96, which is stored as 11.
Currency operator+(const Currency& l, double r) { return Currency(l.ToDouble() + r); }
Currency operator*(const Currency& l, float r) { return Currency(l.ToDouble() * static_cast<double>(r)); }
Currency operator*(const Currency& l, double r) { return Currency(l.ToDouble() * r); }
// Division by zero does not throw: 5 / 0 is infinite and clips to the largest double, while 0 / 0
// is NaN and becomes 0.
Currency operator/(const Currency& l, float r) { return Currency(l.ToDouble() / static_cast<double>(r)); }
float operator/(const Currency& l, double r) { return static_cast<float>(l.ToDouble() / r); }
double operator/(const Currency& l, const Currency& r) { return l.ToDouble() / r.ToDouble(); }

// 10 * 1.01 is 10.1 and gives 11, where operator* would give 10.
Currency Currency::MultAndRoundUp(double multiplier) const { return Currency(std::ceil(ToDouble() * multiplier)); }
Currency Currency::MultAndRoundUp(const Currency& multiplier) const {
    return Currency(std::ceil(ToDouble() * multiplier.ToDouble()));
}
Currency Currency::MultAndRound(double multiplier) const { return Currency(RoundHalfEven(ToDouble() * multiplier)); }

Currency Currency::Pow(int power) const {
    // A negative power takes the double route: 2 to the power -1 is 0.5 and ends as 0. Other
    // powers are computed exactly.
    if (power < 0) return Pow(static_cast<double>(power));
    return Currency(std::make_unique<Impl>(Impl{BigInt(boost::multiprecision::pow(impl->value, static_cast<unsigned>(power)))}));
}

Currency Currency::Pow(double power) const { return Currency(PowReal(ToDouble(), power)); }
Currency Currency::PowAndRoundUp(double power) const { return Currency(std::ceil(PowReal(ToDouble(), power))); }
// 10 to the power 0.3 is about 1.995: PowFloor gives 1, while Pow and PowAndRoundUp give 2.
Currency Currency::PowFloor(double power) const { return Currency(std::floor(PowReal(ToDouble(), power))); }
double Currency::PowDouble(double power) const { return PowReal(ToDouble(), power); }
Currency Currency::Pow(double value, const Currency& power) { return Currency(PowReal(value, power.ToDouble())); }
Currency Currency::Pow(double value, int power) { return Currency(PowReal(value, static_cast<double>(power))); }

// The root of a negative value is purely imaginary, so its real part, 0, is the result.
Currency Currency::Sqrt() const { return Currency(std::sqrt(std::complex<double>(ToDouble(), 0.0)).real()); }

// The result is whole: the logarithm of 20 is about 2.996 and gives 3. Zero gives minus the
// largest double, a negative value gives 0.
Currency Currency::Log() const { return Currency(NaturalLog(impl->value)); }

Currency Currency::Log(const Currency& value, double base) { return Currency(std::log(value.ToDouble()) / std::log(base)); }

Currency Currency::Div(const Currency& other) const {
    // A zero divisor gives 1 here, while DivideExact itself gives 0.
    if (other.IsZero()) return One();
    return DivideExact(other);
}

Currency Currency::Div(double other) const { return Currency(ToDouble() / other); }

Currency Currency::Clamp(const Currency& value, const Currency& min, const Currency& max) {
    // The upper bound is tested first, so it can win when min exceeds max: Clamp(5, 10, 3) is 3.
    if (value > max) return max;
    if (value < min) return min;
    return value;
}

Currency Currency::ClampMin(const Currency& value, const Currency& min) { return value < min ? min : value; }
Currency Currency::ClampMax(const Currency& value, const Currency& max) { return value > max ? max : value; }

}  // namespace Utils
