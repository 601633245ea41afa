/*
 * Turns one ship kind's table row into numbers for Trader's sums: ships of the kind owned, and the
 * bonus parsed from text.
 */
#include "economy/trade/ShipItem.h"

#include <charconv>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Debug.h"

float ShipItem::GetShipCount() const { return InventoryBridge::Instance().GetCountOf(Id); }

float ShipItem::GetKnowledgeBonus() const {
    float value = 0;
    const char* first = KnowledgeBonus.data();
    const char* last = first + KnowledgeBonus.size();
    while (first < last && *first == ' ') ++first;
    // std::from_chars takes no leading plus, so "+5" would fail without this skip.
    if (first < last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // Testing end against last refuses half-read text such as "5%", and isfinite refuses "inf" and
    // "nan", which from_chars accepts. Empty text fails as well.
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        engine::Debug::LogWarning("[Trader] knowledge bonus of ship " + Id + " is not a number: \"" + KnowledgeBonus +
                                  "\"; counted as 0");
        return 0;
    }
    return value;
}

std::unique_ptr<KeeperItem> ShipItem::Clone() const { return std::make_unique<ShipItem>(*this); }

void ShipItem::Describe(engine::reflect::TypeBuilder<ShipItem>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &ShipItem::DebugDescription)
        .Field("SuppliesCost", &ShipItem::SuppliesCost)
        .Field("Cargo", &ShipItem::Cargo)
        .Field("Crew", &ShipItem::Crew)
        .Field("KnowledgeBonus", &ShipItem::KnowledgeBonus);
}
