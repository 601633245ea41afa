#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"

// The JSON form of a SafeFloat count or maximum: a plain number on the way
// out; on the way in a number, or a text holding one, and anything else
// (null, unreadable text) as 0, so an odd member never costs the player the
// whole inventory.
struct InventoryAmountJson {
    float Value = 0;
};

template <>
struct engine::reflect::ValueConverter<InventoryAmountJson> {
    static Value ToValue(const InventoryAmountJson& v);
    static bool FromValue(const Value& in, InventoryAmountJson& out, std::string& error);
    // No IsDefault: a count of 0 is still written, as the profile always had it.
};
