#pragma once

// The package's JSON form over nlohmann, for the client's .cpp files only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"

namespace TesselClientApi::Nimbrel::JsonForm {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Error = std::optional<std::string>;

Error Parse(std::string_view text, Json& out);
const char* KindName(const Json& json);
// No indentation; invalid UTF-8 is replaced rather than refused.
std::string Dump(const OrderedJson& json);

// The member of that name, letter case ignored (an exact match wins).
const Json* Member(const Json& object, std::string_view name);

// Each leaves out at its zero value when the member is missing or null.
Error Read(const Json& object, std::string_view name, std::string& out);
Error Read(const Json& object, std::string_view name, std::int32_t& out);
Error Read(const Json& object, std::string_view name, double& out);
Error Read(const Json& object, std::string_view name, float& out);
Error Read(const Json& object, std::string_view name, engine::DateTime& out);
Error Read(const Json& object, std::string_view name, std::optional<engine::DateTime>& out);
Error Read(const Json& object, std::string_view name, std::optional<std::int32_t>& out);

// "2026-12-18T03:06:03", a fraction, and "Z" or an offset (both read as UTC).
std::optional<engine::DateTime> ParseIsoDate(std::string_view text);

// Reads a record: null leaves it alone, an object goes to fill, anything else is refused.
template <typename Fill>
Error ReadRecord(std::string_view text, std::string_view typeName, Fill fill) {
    Json json;
    if (auto error = Parse(text, json)) return error;
    if (json.is_null()) return std::nullopt;
    if (!json.is_object())
        return "Cannot read " + std::string(typeName) + " from a JSON " + KindName(json);
    return fill(json);
}

}  // namespace TesselClientApi::Nimbrel::JsonForm
