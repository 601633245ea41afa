#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/DateTime.h"

namespace engine::text {

// One argument of a composite format. Floats stay floats (their text differs
// from the same value as a double); a default-made argument is the runtime's
// null and prints as the empty text. Integers keep their full value.
class FormatArg {
public:
    using Value = std::variant<std::monostate, int32_t, int64_t, uint64_t, float, double, bool, std::string, DateTime, TimeSpan>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    template <class T>
        requires std::is_integral_v<T>
    FormatArg(T v) : value_(fromIntegral(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const char* v) : value_(v ? Value(std::string(v)) : Value()) {}
    FormatArg(const DateTime& v) : value_(v) {}
    FormatArg(TimeSpan v) : value_(v) {}

    const Value& Get() const { return value_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

    // The text for a format item: numbers, dates and time spans apply `format`
    // (empty: their default text); bools ("True"/"False"), texts and null ignore it.
    std::string ToString(std::string_view format = {}) const;

private:
    template <class T>
    static Value fromIntegral(T v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v;
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, v);
        } else if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
            return static_cast<int32_t>(v);
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
            return static_cast<uint64_t>(v);
        } else {
            return static_cast<int64_t>(v);
        }
    }

    Value value_;
};

}  // namespace engine::text
