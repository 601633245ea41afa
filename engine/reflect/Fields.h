#pragma once

// Field-by-name access on described objects (keeper queries, analytics maps,
// debug tools). Lookups search the object's run-time type, own fields first,
// then its bases; a missing name gives nothing and changes nothing.
//
//     std::optional<bool> raw = reflect::GetBool(resource, "IsRaw");
//     reflect::SetFromString(item, "Count", "12.5");            // false, unchanged, on bad text
//     for (const auto& f : reflect::GetFieldValues(event, FieldScope::WithBases)) ...
//
// Text forms are the invariant ones: "True"/"False", numbers as the shortest
// text that reads back to the same value (12 -> "12", 0.1f -> "0.1"), dates
// through DateTimeText (default "MM/dd/yyyy HH:mm:ss"). Numbers stored into a
// field must fit it (300 into a uint8 is refused, as are NaN and infinities
// and 1e40 into a float); a fraction is refused for an integer field.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

// How dates turn into text and back for field-by-name access. The game sets
// the culture form once at start-up; nullptr restores the default.
class DateTimeText {
public:
    using Formatter = std::function<std::string(const DateTime&)>;
    using Parser = std::function<std::optional<DateTime>(std::string_view)>;
    static void Set(Formatter formatter, Parser parser);
    static std::string Format(const DateTime& value);
    static std::optional<DateTime> Parse(std::string_view text);
    // "MM/dd/yyyy HH:mm:ss", the invariant culture's general form.
    static std::string FormatInvariant(const DateTime& value);
    static std::optional<DateTime> ParseInvariant(std::string_view text);
};

// How a value may be converted when stored into a field.
struct AssignRules {
    bool ParseText = true;   // a string may hold a number, a bool or a date
    bool NumberToText = true;  // a number or bool may be stored into a string field
    // Date text reader; the field-by-name default when empty.
    std::function<std::optional<DateTime>(std::string_view)> DateParser;
};

// The scalar form of the value at slot (see Value); monostate for null and
// for lists, maps and objects.
Value ReadValue(const ValueType& type, const void* slot);
// The scalar form of a type's default (0, false, "", null, the zero date).
Value TypeDefaultOf(const ValueType& type);
// Stores value into slot; on failure slot is unchanged and error says why.
bool AssignValue(const ValueType& type, void* slot, const Value& value, const AssignRules& rules, std::string& error);

// Conversions of a scalar, nothing when it does not convert.
std::optional<int64_t> ToInt(const Value& value);
std::optional<double> ToDouble(const Value& value);
std::optional<bool> ToBool(const Value& value);
std::optional<std::string> ToText(const Value& value);
// Invariant number and bool text.
std::string FloatToText(float value);
std::string DoubleToText(double value);
std::optional<double> ParseDouble(std::string_view text);  // finite values only
std::optional<int64_t> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);  // "True"/"False", any letter case

struct NamedValue {
    const FieldInfo* Field = nullptr;
    ::engine::reflect::Value Value;
    const std::string& Name() const { return Field->Name(); }
};

// Untyped forms: object points to an object of exactly type.
std::optional<Value> GetValue(const TypeInfo& type, const void* object, std::string_view name);
bool SetValue(const TypeInfo& type, void* object, std::string_view name, const Value& value, std::string* error = nullptr);
std::vector<NamedValue> GetFieldValues(const TypeInfo& type, const void* object, FieldScope scope);

template <typename T>
std::optional<Value> GetValue(const T& object, std::string_view name) {
    auto [type, address] = DescribedObject(object);
    return GetValue(*type, address, name);
}
template <typename T>
std::optional<int64_t> GetInt(const T& object, std::string_view name) {
    auto v = GetValue(object, name);
    return v ? ToInt(*v) : std::nullopt;
}
template <typename T>
std::optional<float> GetFloat(const T& object, std::string_view name) {
    auto v = GetValue(object, name);
    auto d = v ? ToDouble(*v) : std::nullopt;
    return d ? std::optional<float>(static_cast<float>(*d)) : std::nullopt;
}
template <typename T>
std::optional<double> GetDouble(const T& object, std::string_view name) {
    auto v = GetValue(object, name);
    return v ? ToDouble(*v) : std::nullopt;
}
template <typename T>
std::optional<std::string> GetString(const T& object, std::string_view name) {
    auto v = GetValue(object, name);
    return v ? ToText(*v) : std::nullopt;
}
template <typename T>
std::optional<bool> GetBool(const T& object, std::string_view name) {
    auto v = GetValue(object, name);
    return v ? ToBool(*v) : std::nullopt;
}
template <typename T>
bool SetValue(T& object, std::string_view name, const Value& value, std::string* error = nullptr) {
    auto [type, address] = DescribedObject(object);
    return SetValue(*type, address, name, value, error);
}
template <typename T>
bool SetFromString(T& object, std::string_view name, std::string_view text, std::string* error = nullptr) {
    return SetValue(object, name, Value(std::string(text)), error);
}
template <typename T>
bool SetFromNumber(T& object, std::string_view name, double number, std::string* error = nullptr) {
    return SetValue(object, name, Value(number), error);
}
template <typename T>
std::vector<NamedValue> GetFieldValues(const T& object, FieldScope scope = FieldScope::WithBases) {
    auto [type, address] = DescribedObject(object);
    return GetFieldValues(*type, address, scope);
}

}  // namespace engine::reflect
