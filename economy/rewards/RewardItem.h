#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// One row of a loot table: the rows sharing a Tag are one table.
class RewardItem final : public KeeperItem {
public:
    std::string DebugDescription;
    std::string Tag;
    // The item that receives the amount; in a salvage table, a ship kind.
    std::string ResourceId;
    // "TRUE": the amount raises the item's maximum, not its count.
    std::string IsMax;
    // Names "rand", "power", "hp" and "p1" (the amount of the last drawn row
    // that does not read "p1"); salvage rows read "rand" and "people".
    std::string AmountFormula;
    // Probability in 0..1 that the row is drawn.
    float Chance = 0;
    // Rule group that must pass for the row to take part; empty: always.
    std::string RuleId;
    std::string LocalizationId;

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<RewardItem>& type);
};
