#pragma once

// Lets described types hold an engine::Guid: written as its 36-character
// lower-case "D" text, read from the "N" or "D" text in either letter case.
// Include it wherever a Guid field is described.

#include <string>

#include "engine/crypto/Guid.h"
#include "engine/reflect/TypeInfo.h"

template <>
struct engine::reflect::ValueConverter<engine::Guid> {
    static Value ToValue(const engine::Guid& v) { return v.ToStringD(); }
    static bool FromValue(const Value& in, engine::Guid& out, std::string& error) {
        const std::string* text = std::get_if<std::string>(&in);
        auto parsed = text ? engine::Guid::Parse(*text) : std::nullopt;
        if (!parsed) {
            error = text ? "\"" + *text + "\" is not a GUID" : "expected a GUID text";
            return false;
        }
        out = *parsed;
        return true;
    }
    // The empty GUID is the type's default, as in the events' unset members.
    static bool IsDefault(const engine::Guid& v) { return v.IsEmpty(); }
};
