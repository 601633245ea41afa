#pragma once

// JSON reading and writing of described types (engine/reflect/TypeInfo.h).
// No nlohmann include here: JsonValue.h has the DOM-level forms.
//
//     std::string text;
//     JsonResult written = JsonSerializer::Write(item, text, {.OmitDefaults = true});
//     InventoryItem back;
//     JsonResult read = JsonSerializer::ReadWithTypeDefaults(text, back);
//     if (!read) Debug::LogError("profile: " + read.Message);   // names the member, e.g. "Items.gold.Items[0].Count: ..."
//
// Reading:
// - members are matched by exact name; unknown members are ignored;
// - Populate keeps the target's value for members the text lacks;
//   ReadWithTypeDefaults sets them to their type's default (0, false, empty,
//   null, the zero date), whatever the constructor set;
// - an explicit null empties an optional or pointer, a list or map, and makes
//   a nested object a fresh default-constructed one; a string reads null as
//   ""; null is refused for bool, numbers, enums and dates (value converters
//   see it and decide);
// - lists and maps present in the text replace the target's (never appended
//   to); nested objects present in the text are read into the existing object
//   under the same rule as the top level; pointers always get a new object,
//   of the class named by "$type" when the member is there;
// - numbers must fit the field (300 into a uint8, 1e40 into a float, 12.5 into
//   an int are refused); texts are not converted to numbers or bools (value
//   converters decide for their own types); enums read their number or name;
// - AllOrNothing (the default) checks the whole text against the types before
//   touching the target, so a malformed text or a type error leaves the target
//   untouched (errors depend only on the text and the types, never on the
//   target's values). Without it a failed read stops at the fault.
//
// Writing: members in declaration order, bases first; floats in their
// shortest round-trip form with ".0" when integral (12.0, 0.1); dates through
// the date-time converter (ISO 8601 by default); enums as numbers or, when
// their description says so, names; a pointer to a derived class gets a
// leading "$type" member. OmitDefaults leaves out members equal to their
// type's default and nulls (an empty string or list is not a default and is
// written). Invalid UTF-8 in texts is replaced, not refused; NaN and
// infinities are refused with a message.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::json {

struct JsonResult {
    bool Ok = true;
    // With the member path in front: "Items[2].Count: 300 is out of range for uint8".
    std::string Message;
    // The offending member ("Items[2].Count"); empty for the whole text.
    std::string Path;

    explicit operator bool() const { return Ok; }
    static JsonResult Success() { return {}; }
    static JsonResult Failure(std::string message, std::string path = {});
};

enum class MissingMembers { Keep, TypeDefault };

struct JsonReadOptions {
    MissingMembers Missing = MissingMembers::Keep;
    bool AllOrNothing = true;
};

struct JsonWriteOptions {
    bool OmitDefaults = false;
    int Indent = -1;  // -1: one line; n: pretty, n spaces
};

namespace detail {
// The value type and address to read or write: the run-time type for a
// described polymorphic object.
template <typename T>
auto TargetOf(T& value) {
    using V = std::remove_const_t<T>;
    using Address = std::conditional_t<std::is_const_v<T>, const void*, void*>;
    if constexpr (reflect::detail::Described<V>) {
        auto [type, address] = reflect::DescribedObject(value);
        return std::pair<const reflect::ValueType*, Address>{&type->AsValueType(), address};
    } else {
        return std::pair<const reflect::ValueType*, Address>{&reflect::ValueTypeOf<V>(), &value};
    }
}
}  // namespace detail

class JsonSerializer {
public:
    template <typename T>
    static JsonResult Populate(std::string_view text, T& target, JsonReadOptions options = {}) {
        options.Missing = MissingMembers::Keep;
        return Read(text, target, options);
    }
    template <typename T>
    static JsonResult ReadWithTypeDefaults(std::string_view text, T& target, JsonReadOptions options = {}) {
        options.Missing = MissingMembers::TypeDefault;
        return Read(text, target, options);
    }
    template <typename T>
    static JsonResult Read(std::string_view text, T& target, const JsonReadOptions& options) {
        auto [type, address] = detail::TargetOf(target);
        return Read(text, address, *type, options);
    }
    // out is set only on success.
    template <typename T>
    static JsonResult Write(const T& value, std::string& out, const JsonWriteOptions& options = {}) {
        auto [type, address] = detail::TargetOf(value);
        return Write(address, *type, out, options);
    }

    // Untyped forms: target points to a value of exactly type.
    static JsonResult Read(std::string_view text, void* target, const reflect::ValueType& type,
                           const JsonReadOptions& options);
    static JsonResult Write(const void* value, const reflect::ValueType& type, std::string& out,
                            const JsonWriteOptions& options);

    // The date-time text form for JSON; the game registers its culture form
    // here at start-up. Empty functions restore ISO 8601.
    using DateFormatter = std::function<std::string(const DateTime&)>;
    using DateParser = std::function<std::optional<DateTime>(std::string_view)>;
    static void SetDateTimeConverter(DateFormatter formatter, DateParser parser);
    static std::string FormatDateTime(const DateTime& value);
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    // "2026-12-18T03:06:03", with ".fffffff" (trailing zeros cut) when there is
    // a fraction and "Z" for UTC; reading also takes an offset ("+02:00"),
    // which is applied to give UTC.
    static std::string FormatIso8601(const DateTime& value);
    static std::optional<DateTime> ParseIso8601(std::string_view text);

};

// The JSON number text of a float (32-bit: 0.1f gives "0.1") or double:
// shortest round-trip digits, ".0" added when integral. Nothing for NaN or
// infinities, which JSON cannot hold.
std::optional<std::string> FloatToJsonText(float value);
std::optional<std::string> DoubleToJsonText(double value);

}  // namespace engine::json
