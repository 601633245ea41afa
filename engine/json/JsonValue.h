#pragma once

// DOM-level forms of JsonSerializer for code that builds or inspects JSON
// itself (the keeper and event writers, the game-data walk). Includes
// nlohmann: keep this header out of other headers.

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonSerializer.h"

namespace engine::json {

// Member order is the text's order everywhere (plain nlohmann::json sorts).
using OrderedJson = nlohmann::ordered_json;

// Parses keeping member order and repeated member names (a repeated member
// read into an object is applied twice: the last one wins).
JsonResult ParseOrdered(std::string_view text, OrderedJson& out);
// The text of a DOM, invalid UTF-8 replaced.
std::string DumpJson(const OrderedJson& json, int indent = -1);

JsonResult ToJsonValue(const void* value, const reflect::ValueType& type, OrderedJson& out,
                       const JsonWriteOptions& options = {});
// pathPrefix is put in front of error paths (where json sits in a larger text).
JsonResult FromJsonValue(const OrderedJson& json, void* target, const reflect::ValueType& type,
                         const JsonReadOptions& options = {}, std::string_view pathPrefix = {});

template <typename T>
JsonResult ToJsonValue(const T& value, OrderedJson& out, const JsonWriteOptions& options = {}) {
    auto [type, address] = detail::TargetOf(value);
    return ToJsonValue(address, *type, out, options);
}
template <typename T>
JsonResult FromJsonValue(const OrderedJson& json, T& target, const JsonReadOptions& options = {}) {
    auto [type, address] = detail::TargetOf(target);
    return FromJsonValue(json, address, *type, options);
}

}  // namespace engine::json
