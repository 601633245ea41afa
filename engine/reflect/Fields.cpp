/*
 * Moves single field values between typed memory and the variant Value, and converts Values to and
 * from text. Reads go from GetValue or GetFieldValues through the field into ReadValue; writes go
 * from SetValue into AssignValue, which picks a store routine by the field's kind and reports a
 * refusal as false with a message. Dates use one shared, replaceable pair of converters, while
 * numbers use from_chars and to_chars, so the locale does not affect them.
 */
#include "engine/reflect/Fields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "engine/reflect/DateTextHooks.h"

namespace engine::reflect {

namespace {

// A function-local static is built on first use, so the converters can be set or used during
// another file's static initialisation, and concurrent first calls build it once.
DateTextHooks& Hooks() {
    static DateTextHooks hooks;
    return hooks;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The cases follow the order of the alternatives in Value, as those in ToText do: null, bool,
// int64, uint64, float, double, text, date. Reordering the variant would mislabel values here.
const char* KindName(const Value& v) {
    switch (v.index()) {
        case 0: return "null";
        case 1: return "a bool";
        case 2:
        case 3: return "an integer";
        case 4:
        case 5: return "a number";
        case 6: return "a text";
        default: return "a date";
    }
}

std::string Describe(const Value& v) {
    if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
    if (auto text = ToText(v)) return *text;
    return KindName(v);
}

// The integer held by a value, whole numbers only: signed when it fits int64.
struct WholeNumber {
    bool Negative = false;
    uint64_t Magnitude = 0;
};

// Brings integers, whole floating-point numbers and, if ParseText is set, text to one form, so
// StoreWhole needs a single range check. 5.0 passes, 5.5 does not, and a bool is refused.
std::optional<WholeNumber> AsWhole(const Value& value, const AssignRules& rules, std::string& error) {
    // Subtracting in unsigned arithmetic avoids negating a signed value, which would overflow for
    // the int64 minimum: -5 gives 5, and -2^63 gives 2^63.
    if (auto i = std::get_if<int64_t>(&value))
        return WholeNumber{*i < 0, *i < 0 ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i)};
    if (auto u = std::get_if<uint64_t>(&value)) return WholeNumber{false, *u};
    std::optional<double> d;
    if (auto f = std::get_if<float>(&value)) d = *f;
    if (auto x = std::get_if<double>(&value)) d = *x;
    if (auto s = std::get_if<std::string>(&value); s && rules.ParseText) {
        std::string_view t = Trim(*s);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        int64_t i = 0;
        uint64_t u = 0;
        // Integers are tried before double, which is exact only up to 2^53 and would turn
        // 9007199254740993 into 9007199254740992. The uint64 try covers 2^63 and up; the double
        // try takes forms such as 1e3.
        if (auto r = std::from_chars(t.data(), t.data() + t.size(), i); r.ec == std::errc() && r.ptr == t.data() + t.size())
            return WholeNumber{i < 0, i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i)};
        if (auto r = std::from_chars(t.data(), t.data() + t.size(), u); r.ec == std::errc() && r.ptr == t.data() + t.size())
            return WholeNumber{false, u};
        d = ParseDouble(t);
        if (!d) {
            error = "\"" + *s + "\" is not a whole number";
            return std::nullopt;
        }
    }
    if (!d) {
        error = std::string("expected a whole number, found ") + KindName(value);
        return std::nullopt;
    }
    if (!std::isfinite(*d)) {
        error = "NaN and infinities are not allowed";
        return std::nullopt;
    }
    if (*d != std::trunc(*d)) {
        error = DoubleToText(*d) + " is not a whole number";
        return std::nullopt;
    }
    // The literal is 2^64. Converting a double that large to uint64 is undefined behaviour, so
    // this test has to come before the cast.
    if (std::fabs(*d) >= 18446744073709551616.0) {
        error = DoubleToText(*d) + " is out of range";
        return std::nullopt;
    }
    return WholeNumber{*d < 0, static_cast<uint64_t>(std::fabs(*d))};
}

bool StoreWhole(const ValueType& type, void* slot, const Value& value, const AssignRules& rules, std::string& error) {
    auto whole = AsWhole(value, rules, error);
    if (!whole) return false;
    int bits = type.IntBytes * 8;
    bool fits;
    // The range is checked before anything is written. A one-byte signed field has limit 128, so
    // -128 fits and 128 does not; a one-byte unsigned field has max 256 - 1 = 255.
    if (type.IntSigned) {
        uint64_t limit = uint64_t{1} << (bits - 1);  // |min|; max is limit - 1
        fits = whole->Negative ? whole->Magnitude <= limit : whole->Magnitude < limit;
    } else {
        uint64_t max = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
        fits = (!whole->Negative || whole->Magnitude == 0) && whole->Magnitude <= max;
    }
    if (!fits) {
        std::string text = whole->Negative ? "-" : "";
        text += std::to_string(whole->Magnitude);
        text += " is out of range for ";
        text += type.DisplayName;
        return Fail(error, std::move(text));
    }
    if (whole->Negative)
        type.SetInt(slot, static_cast<int64_t>(0 - whole->Magnitude));
    else
        type.SetUInt(slot, whole->Magnitude);
    return true;
}

bool StoreFloat(const ValueType& type, void* slot, const Value& value, const AssignRules& rules, std::string& error) {
    std::optional<double> d;
    if (auto i = std::get_if<int64_t>(&value)) d = static_cast<double>(*i);
    if (auto u = std::get_if<uint64_t>(&value)) d = static_cast<double>(*u);
    if (auto f = std::get_if<float>(&value)) d = *f;
    if (auto x = std::get_if<double>(&value)) d = *x;
    if (auto s = std::get_if<std::string>(&value); s && rules.ParseText) {
        d = ParseDouble(*s);
        if (!d) return Fail(error, "\"" + *s + "\" is not a finite number");
    }
    if (!d) return Fail(error, std::string("expected a number, found ") + KindName(value));
    if (!std::isfinite(*d)) return Fail(error, "NaN and infinities are not allowed");
    // At or beyond this a float rounds to infinity.
    if (type.IsFloat32 && std::fabs(*d) >= 0x1.ffffffp127) return Fail(error, DoubleToText(*d) + " is out of range for float");
    type.SetFloat(slot, *d);
    return true;
}

// A name is tried first, whatever ParseText says. Other text goes on to StoreWhole only if
// ParseText is set and it reads as a plain integer, so "2" may pass while "2.0" is refused.
bool StoreEnum(const ValueType& type, void* slot, const Value& value, const AssignRules& rules, std::string& error) {
    const EnumInfo& info = *type.Enum();
    if (auto s = std::get_if<std::string>(&value)) {
        if (auto v = info.ValueOf(Trim(*s))) {
            type.SetInt(slot, *v);
            return true;
        }
        if (!rules.ParseText || !ParseInt(*s)) return Fail(error, "\"" + *s + "\" is not a value of " + info.Name);
    }
    return StoreWhole(type, slot, value, rules, error);
}

// Stores into a scratch value first, so a refused value leaves slot alone.
bool StoreBoxed(const ValueType& type, void* slot, const std::function<bool(void*)>& fill) {
    // Without New or MoveAssign there is no scratch value, and fill works on slot directly.
    // Otherwise the box is owned here and has to be deleted on refusal and after a move alike.
    if (!type.New || !type.MoveAssign) return fill(slot);
    void* box = type.New();
    bool ok = fill(box);
    if (ok) type.MoveAssign(slot, box);
    type.Delete(box);
    return ok;
}

std::string Two(int v) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

// Only ASCII digits count, so a sign or blank inside a date is refused. "07" gives 0 * 10 + 7 = 7.
// On false, out may hold a partial number.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// Both converters change together under one lock. Format and Parse call a copy after releasing
// that lock, so a replaced converter may still be running when Set returns. Empty functions bring
// back the invariant pair.
void DateTimeText::Set(Formatter formatter, Parser parser) { Hooks().Set(std::move(formatter), std::move(parser)); }

std::string DateTimeText::Format(const DateTime& value) { return Hooks().Format(value, &FormatInvariant); }

std::optional<DateTime> DateTimeText::Parse(std::string_view text) { return Hooks().Parse(text, &ParseInvariant); }

// Month comes before day and parts are zero-padded, which ParseInvariant relies on when it reads
// by position: month 3 and day 7 start the text as 03/07.
std::string DateTimeText::FormatInvariant(const DateTime& value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s/%s/%04d %s:%s:%s", Two(value.Month()).c_str(), Two(value.Day()).c_str(),
                  value.Year(), Two(value.Hour()).c_str(), Two(value.Minute()).c_str(), Two(value.Second()).c_str());
    return buffer;
}

// After trimming, takes only the 19-character layout of FormatInvariant, so unpadded parts such as
// 3/7 are refused. Ranges are not checked here: a month of 13 goes on to FromParts as it is.
std::optional<DateTime> DateTimeText::ParseInvariant(std::string_view text) {
    text = Trim(text);
    int month, day, year, hour, minute, second;
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) || !ReadDigits(text, 6, 4, year) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    return DateTime::FromParts(year, month, day, hour, minute, second);
}

// Writes the fewest digits that read back as the same float. Widening to double first would lose
// that: 0.1f gives 0.1 here but 0.10000000149011612 through DoubleToText.
std::string FloatToText(float value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, r.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string DoubleToText(double value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, r.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// from_chars takes no leading plus, so one is dropped first. The whole text has to be used up:
// "1,5" stops at the comma and gives nothing. It also reads inf and nan, which the isfinite test
// turns away.
std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Letter case is ignored, which covers the capitalised words ToText writes. The words compared
// with must be lower case, since only the text is lowered.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

// More lenient than AssignValue: fractions are cut toward zero, so 2.7 gives 2 and -2.7 gives -2,
// and a bool becomes 1 or 0. Text still has to be a plain integer, so "2.7" gives nothing.
std::optional<int64_t> ToInt(const Value& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto i = std::get_if<int64_t>(&value)) return *i;
    if (auto u = std::get_if<uint64_t>(&value))
        return *u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::optional<int64_t>(*u) : std::nullopt;
    std::optional<double> d;
    if (auto f = std::get_if<float>(&value)) d = *f;
    if (auto x = std::get_if<double>(&value)) d = *x;
    if (d) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9223372036854775808.0) return std::nullopt;
        return static_cast<int64_t>(*d);
    }
    if (auto s = std::get_if<std::string>(&value)) return ParseInt(*s);
    return std::nullopt;
}

std::optional<double> ToDouble(const Value& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (auto u = std::get_if<uint64_t>(&value)) return static_cast<double>(*u);
    if (auto f = std::get_if<float>(&value)) return *f;
    if (auto x = std::get_if<double>(&value)) return *x;
    if (auto s = std::get_if<std::string>(&value)) return ParseDouble(*s);
    return std::nullopt;
}

// Numbers and text differ here: the number 1 is true, while the text "1" gives nothing because
// ParseBool knows only the two words.
std::optional<bool> ToBool(const Value& value) {
    if (auto b = std::get_if<bool>(&value)) return *b;
    if (auto s = std::get_if<std::string>(&value)) return ParseBool(*s);
    if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<DateTime>(value)) return std::nullopt;
    auto d = ToDouble(value);
    return d ? std::optional<bool>(*d != 0) : std::nullopt;
}

std::optional<std::string> ToText(const Value& value) {
    switch (value.index()) {
        case 0: return std::nullopt;
        case 1: return std::get<bool>(value) ? "True" : "False";
        case 2: return std::to_string(std::get<int64_t>(value));
        case 3: return std::to_string(std::get<uint64_t>(value));
        case 4: return FloatToText(std::get<float>(value));
        case 5: return DoubleToText(std::get<double>(value));
        case 6: return std::get<std::string>(value);
        default: return DateTimeText::Format(std::get<DateTime>(value));
    }
}

// Unsigned integers stay uint64 so values above the int64 maximum survive, and a 32-bit float
// stays a float so ToText prints its short form. An enum reads as its number. Lists, maps, objects
// and pointers read as null, like an empty optional.
Value ReadValue(const ValueType& type, const void* slot) {
    switch (type.Kind) {
        case ValueKind::Bool: return *static_cast<const bool*>(slot);
        case ValueKind::Int:
            if (type.IntSigned) return type.GetInt(slot);
            return type.GetUInt(slot);
        case ValueKind::Enum: return type.GetInt(slot);
        case ValueKind::Float:
            if (type.IsFloat32) return static_cast<float>(type.GetFloat(slot));
            return type.GetFloat(slot);
        case ValueKind::String: return *static_cast<const std::string*>(slot);
        case ValueKind::DateTime: return *static_cast<const DateTime*>(slot);
        case ValueKind::Optional:
            if (!type.Has(slot)) return std::monostate{};
            return ReadValue(type.Element(), type.Get(slot));
        case ValueKind::Custom: return type.ToValue(slot);
        default: return std::monostate{};
    }
}

Value TypeDefaultOf(const ValueType& type) {
    if (!type.New) return std::monostate{};
    void* made = type.New();
    Value value = ReadValue(type, made);
    type.Delete(made);
    return value;
}

// Null clears a text and resets an optional or pointer, a custom type's FromValue decides for
// itself, and the other kinds refuse it. Pass error in empty: the custom branch adds its own
// message only if error is still empty.
bool AssignValue(const ValueType& type, void* slot, const Value& value, const AssignRules& rules, std::string& error) {
    bool isNull = std::holds_alternative<std::monostate>(value);
    switch (type.Kind) {
        case ValueKind::Bool: {
            std::optional<bool> b;
            if (auto x = std::get_if<bool>(&value)) b = *x;
            if (auto s = std::get_if<std::string>(&value); s && rules.ParseText) {
                b = ParseBool(*s);
                if (!b) return Fail(error, "\"" + *s + "\" is not True or False");
            }
            if (!b) return Fail(error, std::string("expected a bool, found ") + KindName(value));
            *static_cast<bool*>(slot) = *b;
            return true;
        }
        case ValueKind::Int: return StoreWhole(type, slot, value, rules, error);
        case ValueKind::Float: return StoreFloat(type, slot, value, rules, error);
        case ValueKind::Enum: return StoreEnum(type, slot, value, rules, error);
        case ValueKind::String: {
            auto& target = *static_cast<std::string*>(slot);
            if (isNull) {
                target.clear();  // a string has no null: the nearest is empty
                return true;
            }
            if (auto s = std::get_if<std::string>(&value)) {
                target = *s;
                return true;
            }
            if (rules.NumberToText && !std::holds_alternative<DateTime>(value)) {
                // ToText gives nothing only for null, which was handled above, so there is a text
                // to dereference. Bools take this branch too and become True or False.
                target = *ToText(value);
                return true;
            }
            return Fail(error, std::string("expected a text, found ") + KindName(value));
        }
        case ValueKind::DateTime: {
            if (auto d = std::get_if<DateTime>(&value)) {
                *static_cast<DateTime*>(slot) = *d;
                return true;
            }
            if (auto s = std::get_if<std::string>(&value)) {
                auto parsed = rules.DateParser ? rules.DateParser(*s) : DateTimeText::Parse(*s);
                if (!parsed) return Fail(error, "\"" + *s + "\" is not a date");
                *static_cast<DateTime*>(slot) = *parsed;
                return true;
            }
            return Fail(error, std::string("expected a date, found ") + KindName(value));
        }
        case ValueKind::Optional:
            if (isNull) {
                type.Reset(slot);
                return true;
            }
            // The element is built inside a scratch optional, so a refused value neither empties a
            // full optional nor fills an empty one.
            return StoreBoxed(type, slot, [&](void* box) {
                return AssignValue(type.Element(), type.Emplace(box), value, rules, error);
            });
        case ValueKind::Pointer:
            if (isNull) {
                type.Reset(slot);
                return true;
            }
            return Fail(error, "expected an object or null, found " + Describe(value));
        case ValueKind::Custom:
            return StoreBoxed(type, slot, [&](void* box) {
                if (type.FromValue(box, value, error)) return true;
                if (error.empty()) error = Describe(value) + " is not a valid " + type.DisplayName;
                return false;
            });
        case ValueKind::Array: return Fail(error, "expected a list, found " + Describe(value));
        case ValueKind::Map:
        case ValueKind::Object: return Fail(error, "expected an object, found " + Describe(value));
    }
    return Fail(error, "unsupported field type");
}

// An empty optional means there is no such field; a Value holding null means the field exists but
// is null or has no single value.
std::optional<Value> GetValue(const TypeInfo& type, const void* object, std::string_view name) {
    const FlatField* flat = type.FindField(name);
    if (!flat) return std::nullopt;
    std::vector<void*> parts(type.Chain().size());
    type.ChainAddresses(const_cast<void*>(object), parts.data());
    Value result;
    flat->Field->Read(parts[flat->Level], [&](const void* v) { result = ReadValue(flat->Field->Type(), v); });
    return result;
}

// Default AssignRules apply. error may be null and is left untouched on success; a message from
// AssignValue gets the field's name in front.
bool SetValue(const TypeInfo& type, void* object, std::string_view name, const Value& value, std::string* error) {
    std::string message;
    const FlatField* flat = type.FindField(name);
    bool ok = false;
    if (!flat) {
        message = type.Name() + " has no field \"" + std::string(name) + "\"";
    } else if (!flat->Field->CanWrite()) {
        message = std::string(name) + " is read-only";
    } else {
        // One address per level of the type's chain: a field has to be accessed through the part
        // of the object that its Level names.
        std::vector<void*> parts(type.Chain().size());
        type.ChainAddresses(object, parts.data());
        ok = flat->Field->Write(parts[flat->Level], [&](void* slot) {
            return AssignValue(flat->Field->Type(), slot, value, AssignRules{}, message);
        });
        if (!ok) message = std::string(name) + ": " + message;
    }
    if (!ok && error) *error = message;
    return ok;
}

std::vector<NamedValue> GetFieldValues(const TypeInfo& type, const void* object, FieldScope scope) {
    std::vector<void*> parts(type.Chain().size());
    type.ChainAddresses(const_cast<void*>(object), parts.data());
    std::vector<NamedValue> values;
    for (const FlatField& flat : type.AllFields()) {
        // Levels count from 0 and the type's own fields sit at the last one: with a chain of
        // three, only Level 2 passes, since 2 + 1 = 3.
        if (scope == FieldScope::OwnOnly && flat.Level + 1 != parts.size()) continue;
        NamedValue& nv = values.emplace_back();
        nv.Field = flat.Field;
        flat.Field->Read(parts[flat.Level], [&](const void* v) { nv.Value = ReadValue(flat.Field->Type(), v); });
    }
    return values;
}

}  // namespace engine::reflect
