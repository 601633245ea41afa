/*
 * Parses JSON text with nlohmann and copies named members into typed fields, handing failures back
 * as text. Parse turns the library's exception into an Error, where an empty optional means
 * success. Each Read then goes through present and Member to find its value, checks the JSON kind
 * and writes the result or names the member in the message. The functions in detail and the 64-bit
 * ReplyReader work on a whole reply body instead of one member.
 */
#include "persistence/backend_client/JsonForm.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel {
namespace JsonForm {
namespace {

// The casts matter: tolower is undefined for a negative value, which a plain char holding a UTF-8
// byte above 127 can be.
bool namesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Builds messages such as: Member "age": expected an integer, found a JSON string.
std::string wrongKind(std::string_view name, std::string_view wanted, const Json& value) {
    return "Member \"" + std::string(name) + "\": expected " + std::string(wanted) + ", found a JSON " +
           KindName(value);
}

// Missing or null: nothing to read.
const Json* present(const Json& object, std::string_view name) {
    const Json* value = Member(object, name);
    return value && !value->is_null() ? value : nullptr;
}

// Takes exactly count digits, so "2026" grows as 2, 20, 202, 2026. pos moves only on success, but
// out may already be overwritten when a later character fails.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

}  // namespace

// When parsing throws, the assignment has not happened, so out keeps its earlier value.
Error Parse(std::string_view text, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end());
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// The library's three number types share one word because JSON itself has a single number kind.
const char* KindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number";
        default: return "value";
    }
}

// The library's default error handler would throw on invalid UTF-8. OrderedJson writes members in
// the order they were inserted.
std::string Dump(const OrderedJson& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Tries the exact key first, then scans all members. Keys are kept sorted, so if "id" is asked for
// and only "ID" and "Id" exist, "ID" wins. The pointer refers into object and must not outlive it.
const Json* Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(std::string(name)); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (namesEqual(it.key(), name)) return &it.value();
    return nullptr;
}

// Accepts any primitive: 12 becomes "12" and true becomes "true", while arrays and objects are
// refused. A missing or null member leaves out unwritten, so a value set beforehand survives.
Error Read(const Json& object, std::string_view name, std::string& out) {
    const Json* value = present(object, name);
    if (!value) return std::nullopt;
    if (value->is_string()) {
        out = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        out = value->dump();  // a primitive read into text keeps its JSON form
    } else {
        return wrongKind(name, "a string", *value);
    }
    return std::nullopt;
}

Error Read(const Json& object, std::string_view name, std::int32_t& out) {
    const Json* value = present(object, name);
    if (!value) return std::nullopt;
    if (value->is_number_integer() || value->is_number_unsigned()) {
        // The library answers is_number_integer for unsigned values too, so the unsigned case is
        // picked out here. Parsed integers without a minus sign are stored unsigned: 2147483648 is
        // refused in this branch, while -2147483648 passes in the other.
        if (value->is_number_unsigned()) {
            auto v = value->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return "Member \"" + std::string(name) + "\": " + std::to_string(v) + " is out of range for int32";
            out = static_cast<std::int32_t>(v);
        } else {
            auto v = value->get<std::int64_t>();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return "Member \"" + std::string(name) + "\": " + std::to_string(v) + " is out of range for int32";
            out = static_cast<std::int32_t>(v);
        }
        return std::nullopt;
    }
    if (value->is_number_float()) {
        double v = value->get<double>();
        // Whole numbers written as floats are accepted: 1e3 gives 1000, 2.5 is refused. The range
        // test must come before the cast, since converting an out-of-range double to an integer is
        // undefined.
        if (std::trunc(v) != v || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return "Member \"" + std::string(name) + "\": " + value->dump() + " is not a valid int32";
        out = static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    return wrongKind(name, "an integer", *value);
}

// Integers are accepted as well, but beyond 2^53 a double can no longer hold each one exactly.
Error Read(const Json& object, std::string_view name, double& out) {
    const Json* value = present(object, name);
    if (!value) return std::nullopt;
    if (!value->is_number()) return wrongKind(name, "a number", *value);
    out = value->get<double>();
    return std::nullopt;
}

// Goes through the double overload for the kind check, then tests the range before narrowing: 1e39
// is refused, as a float ends near 3.4e38.
Error Read(const Json& object, std::string_view name, float& out) {
    double v = 0;
    if (auto error = Read(object, name, v)) return error;
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        return "Member \"" + std::string(name) + "\": out of range for a float";
    // v is 0 both for a missing member and for a real 0. The second lookup tells them apart, so a
    // missing member does not overwrite out.
    if (present(object, name)) out = static_cast<float>(v);
    return std::nullopt;
}

// Only strings are dates here; a number is refused, not taken as a timestamp. out is written only
// once the text has parsed.
Error Read(const Json& object, std::string_view name, engine::DateTime& out) {
    const Json* value = present(object, name);
    if (!value) return std::nullopt;
    if (!value->is_string()) return wrongKind(name, "a date string", *value);
    auto date = ParseIsoDate(value->get_ref<const std::string&>());
    if (!date) return "Member \"" + std::string(name) + "\": \"" + value->get<std::string>() + "\" is not a date";
    out = *date;
    return std::nullopt;
}

// Unlike the plain overloads, a missing or null member clears out, so no old date survives. A
// malformed one returns the error and leaves out as it was.
Error Read(const Json& object, std::string_view name, std::optional<engine::DateTime>& out) {
    if (!present(object, name)) {
        out.reset();
        return std::nullopt;
    }
    engine::DateTime date;
    if (auto error = Read(object, name, date)) return error;
    out = date;
    return std::nullopt;
}

// Works like the optional date: absence clears out, and an invalid number leaves it unchanged.
Error Read(const Json& object, std::string_view name, std::optional<std::int32_t>& out) {
    if (!present(object, name)) {
        out.reset();
        return std::nullopt;
    }
    std::int32_t v = 0;
    if (auto error = Read(object, name, v)) return error;
    out = v;
    return std::nullopt;
}

// Walks the text once with pos: date, optional time after "T" or a space, optional fraction,
// optional zone. "2026-12-18T03:06:03+02:00" becomes 01:06:03 UTC; without a zone the kind stays
// Unspecified.
std::optional<engine::DateTime> ParseIsoDate(std::string_view text) {
    int year, month, day, hour, minute, second;
    std::size_t pos = 0;
    auto expect = [&](char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    if (!readDigits(text, pos, 4, year) || !expect('-') || !readDigits(text, pos, 2, month) || !expect('-') ||
        !readDigits(text, pos, 2, day))
        return std::nullopt;
    hour = minute = second = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!readDigits(text, pos, 2, hour) || !expect(':') || !readDigits(text, pos, 2, minute)) return std::nullopt;
        // Seconds are optional, so "03:06" reads as 03:06:00. The comma operator steps over the
        // colon before the digits are read.
        if (pos < text.size() && text[pos] == ':' && (++pos, !readDigits(text, pos, 2, second))) return std::nullopt;
    }
    // Only digits were checked so far, not calendar ranges; an empty result from FromParts refuses
    // the text.
    auto date = engine::DateTime::FromParts(year, month, day, hour, minute, second);
    if (!date) return std::nullopt;
    std::int64_t ticks = date->Ticks();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::int64_t scale = engine::TimeSpan::TicksPerSecond;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Each digit is worth a tenth of the one before: ".25" adds two tenths and five
            // hundredths of a second. Once scale reaches 0, further digits are consumed but add
            // nothing, so the fraction is cut, not rounded.
            scale /= 10;
            ticks += (text[pos] - '0') * scale;
            ++pos;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    engine::DateTimeKind kind = engine::DateTimeKind::Unspecified;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
        kind = engine::DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offH, offM;
        if (!readDigits(text, pos, 2, offH) || !expect(':') || !readDigits(text, pos, 2, offM)) return std::nullopt;
        // An offset says how far local time is ahead of UTC, so it is subtracted: 03:06 at +02:00
        // is 01:06, and at -01:30 it is 04:36.
        ticks -= sign * (offH * engine::TimeSpan::TicksPerHour + offM * engine::TimeSpan::TicksPerMinute);
        kind = engine::DateTimeKind::Utc;
    }
    // Refuses leftover text. The tick range is tested last because the offset can push a date near
    // either end out of it.
    if (pos != text.size() || ticks < 0 || ticks > engine::DateTime::MaxTicks) return std::nullopt;
    return engine::DateTime(ticks, kind);
}

}  // namespace JsonForm

namespace detail {

// Empty text counts as blank, since the loop finds nothing to object to.
bool IsBlank(std::string_view text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

// Only checks the body's shape and drops the parsed value. Blank text, null and an object pass; an
// array or a bare primitive returns a message.
std::optional<std::string> ReadUntypedBody(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    JsonForm::Json json;
    if (auto error = JsonForm::Parse(text, json)) return error;
    if (json.is_null() || json.is_object()) return std::nullopt;
    return std::string("Cannot read a response object from a JSON ") + JsonForm::KindName(json);
}

// Gives each element back as its own JSON text: [{"a": 1}, 2] yields {"a":1} and 2. items is
// cleared first, so null or a failure leaves it empty. Blank text is a parse error here.
std::optional<std::string> SplitJsonArray(std::string_view text, std::vector<std::string>& items) {
    items.clear();
    JsonForm::Json json;
    if (auto error = JsonForm::Parse(text, json)) return error;
    if (json.is_null()) return std::nullopt;
    if (!json.is_array()) return std::string("Cannot read an array from a JSON ") + JsonForm::KindName(json);
    items.reserve(json.size());
    for (const auto& item : json) items.push_back(item.dump(-1, ' ', false, JsonForm::Json::error_handler_t::replace));
    return std::nullopt;
}

}  // namespace detail

// A null body succeeds and leaves value as the caller set it.
std::optional<std::string> ReplyReader<std::int64_t>::Read(std::string_view text, std::int64_t& value) {
    JsonForm::Json json;
    if (auto error = JsonForm::Parse(text, json)) return error;
    if (json.is_null()) return std::nullopt;
    if (json.is_number_integer()) {
        value = json.get<std::int64_t>();
        return std::nullopt;
    }
    if (json.is_number_unsigned() && json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        value = static_cast<std::int64_t>(json.get<std::uint64_t>());
        return std::nullopt;
    }
    // The suffix is for numbers only, where the kind alone would not explain the refusal. A float
    // form such as 5.0 also ends here, although the int32 Read accepts it.
    return std::string("Cannot read a 64-bit integer from a JSON ") + JsonForm::KindName(json) +
           (json.is_number() ? " out of range or with a fraction" : "");
}

}  // namespace TesselClientApi::Nimbrel
