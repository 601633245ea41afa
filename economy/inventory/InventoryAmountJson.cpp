/*
 * Converts inventory amounts to and from reflected JSON values, passing through SafeFloat in both
 * directions.
 */
#include "economy/inventory/InventoryAmountJson.h"

#include <variant>

#include "framework/numbers/SafeFloat.h"

using engine::reflect::Value;

Value engine::reflect::ValueConverter<InventoryAmountJson>::ToValue(const InventoryAmountJson& v) {
    return AntiCheat::SafeFloat(v.Value).ToJsonNumber();
}

bool engine::reflect::ValueConverter<InventoryAmountJson>::FromValue(const Value& in, InventoryAmountJson& out,
                                                                     std::string& /*error*/) {
    // The visitor is instantiated for every alternative of Value, so the final branch must also
    // return a float.
    out.Value = std::visit(
        [](const auto& v) -> float {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, uint64_t> || std::is_same_v<V, float> ||
                          std::is_same_v<V, double>) {
                return AntiCheat::SafeFloat::FromJsonNumber(static_cast<double>(v)).Value();
            } else if constexpr (std::is_same_v<V, std::string>) {
                return AntiCheat::SafeFloat::ParseOrZero(v).Value();
            } else {
                return 0.0f;
            }
        },
        in);
    // Reading succeeds whatever the input held, so the error text is left untouched and a 0 can
    // mean unreadable input.
    return true;
}
