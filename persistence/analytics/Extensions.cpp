/*
 * Turns analytics events into text maps, value maps, parameters, log lines and JSON by walking
 * their reflected fields. ForEachMember finds the run-time class and passes each field's address
 * to a visitor, and the three map builders differ in what they filter and how they convert. These
 * builders leave out the backend-only names, whereas ToJson writes the event without that filter.
 */
#include "persistence/analytics/Extensions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <typeindex>

#include "engine/json/JsonValue.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/GuidConverter.h"
#include "engine/text/DateTimeFormatter.h"
#include "persistence/analytics/Decimal.h"
#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

namespace {

using engine::reflect::FieldInfo;
using engine::reflect::TypeInfo;
using engine::reflect::ValueKind;
using engine::reflect::ValueType;

// The default text of one value; nullopt for null.
std::optional<std::string> ValueText(const ValueType& type, const void* value) {
    // Exact C++ types are tested before the kind, because they need their own format: a Decimal
    // keeps its trailing zeros here, which its reflected double would lose.
    const std::type_index cpp = type.CppType;
    if (cpp == typeid(std::string)) return *static_cast<const std::string*>(value);
    if (cpp == typeid(float)) return engine::text::ToString(*static_cast<const float*>(value), "G7");
    if (cpp == typeid(double)) return engine::text::ToString(*static_cast<const double*>(value));
    if (cpp == typeid(engine::Guid)) return static_cast<const engine::Guid*>(value)->ToStringD();
    if (cpp == typeid(engine::DateTime)) return engine::text::ToString(*static_cast<const engine::DateTime*>(value));
    if (cpp == typeid(Decimal)) return static_cast<const Decimal*>(value)->ToString();
    switch (type.Kind) {
        case ValueKind::Optional:
            // A filled optional is converted by its element's type, so an optional Decimal of
            // 0.990 still gives "0.990".
            if (!type.Has(value)) return std::nullopt;
            return ValueText(type.Element(), type.Get(value));
        case ValueKind::Bool:
            return engine::text::ToString(*static_cast<const bool*>(value));
        case ValueKind::Int:
        case ValueKind::Enum:
            // Unsigned values are read separately, so large ones do not turn negative.
            if (!type.IntSigned) return engine::text::ToString(type.GetUInt(value));
            return engine::text::ToString(type.GetInt(value));
        default:
            return engine::reflect::ToText(engine::reflect::ReadValue(type, value));
    }
}

// Calls visit(field, value) for every member of the event's run-time class,
// bases first, in declaration order.
void ForEachMember(const GameEvent& data, const std::function<void(const FieldInfo&, const void*)>& visit) {
    auto [type, address] = engine::reflect::DescribedObject(data);
    const auto& chain = type->Chain();
    std::vector<void*> parts(chain.size());
    // Finds the address of each class part of the object. A field is then read from the part that
    // declares it, as flat.Level says, since a base part need not start where the whole object
    // does.
    type->ChainAddresses(const_cast<void*>(address), parts.data());
    for (const auto& flat : type->AllFields())
        flat.Field->Read(parts[flat.Level], [&](const void* value) { visit(*flat.Field, value); });
}

}  // namespace

bool Extensions::IsBackendOnly(std::string_view memberName) {
    static constexpr std::array<std::string_view, 2> backendOnly{"TransactionId", "Receipt"};
    for (std::string_view name : backendOnly)
        if (name == memberName) return true;
    return false;
}

// With the flag set, null and empty texts are both left out. Without it a null stays in the map as
// nullopt.
EventTextMap Extensions::GetDictionary(const GameEvent& data, bool removeNullOrEmptyValueFields) {
    EventTextMap map;
    ForEachMember(data, [&](const FieldInfo& field, const void* value) {
        if (IsBackendOnly(field.Name())) return;
        std::optional<std::string> text = ValueText(field.Type(), value);
        if (removeNullOrEmptyValueFields && (!text || text->empty())) return;
        map.emplace_back(field.Name(), std::move(text));
    });
    return map;
}

EventValueMap Extensions::GetDictionaryWithObjectValue(const GameEvent& data, bool removeNullOrEmptyValueFields) {
    EventValueMap map;
    ForEachMember(data, [&](const FieldInfo& field, const void* value) {
        if (IsBackendOnly(field.Name())) return;
        engine::reflect::Value item = engine::reflect::ReadValue(field.Type(), value);
        // Drops only null values. An empty string stays, unlike in GetDictionary.
        if (removeNullOrEmptyValueFields && std::holds_alternative<std::monostate>(item)) return;
        map.emplace_back(field.Name(), std::move(item));
    });
    return map;
}

EventParams Extensions::GetChildEventParams(const GameEvent& data) {
    const TypeInfo& base = TypeInfo::Of<GameEvent>();
    EventParams params;
    ForEachMember(data, [&](const FieldInfo& field, const void* value) {
        // The base is checked by name, so a derived field that repeats a GameEvent field's name is
        // left out too. Null and empty texts are skipped without any flag.
        if (IsBackendOnly(field.Name()) || base.FindField(field.Name())) return;
        std::optional<std::string> text = ValueText(field.Type(), value);
        if (text && !text->empty()) params.emplace_back(field.Name(), std::move(*text));
    });
    return params;
}

// Null values are skipped and each written pair ends with a separator, the last one included: A =
// "1" and B = null give "A: 1, ".
std::string Extensions::GetLog(const EventTextMap& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!value) continue;
        out += key + ": " + *value + ", ";
    }
    return out;
}

std::string Extensions::GetLog(const EventParams& map) {
    std::string out;
    for (const auto& [key, value] : map) out += key + ": " + value + ", ";
    return out;
}

// On failure returns nullopt and puts the event's name before the serializer's message, so the log
// shows which event failed. On success error is not touched.
std::optional<std::string> Extensions::ToJson(const GameEvent& data, std::string& error) {
    engine::json::OrderedJson json;
    engine::json::JsonResult written = engine::json::ToJsonValue(data, json);
    if (!written) {
        error = GetEventName(data) + " JSON: " + written.Message;
        return std::nullopt;
    }
    // The backend reads ISO 8601 without an offset, whatever date form the game
    // sets for its own JSON.
    json["Created"] = engine::json::JsonSerializer::FormatIso8601(engine::DateTime(data.Created.Ticks()));
    return engine::json::DumpJson(json);
}

}  // namespace Network::Events
