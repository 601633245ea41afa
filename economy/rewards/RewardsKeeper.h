#pragma once

#include <string>
#include <vector>

#include "economy/rewards/RewardItem.h"
#include "framework/keepers/Keeper.h"

// The loot tables of battles, expeditions and sea expansion.
class RewardsKeeper final : public Keeper<RewardsKeeper, RewardItem> {
public:
    // One drawn reward.
    struct RewardResult {
        std::string ItemId;
        std::string Localization;
        float Amount = 0;
        bool IsMax = false;
    };

    // A ship kind lost at sea and how many.
    struct SalvageUnit {
        std::string UnitId;
        float Count = 0;
    };

    explicit RewardsKeeper(Token);
    ~RewardsKeeper() override;

    std::string DebugDescription;

    // In table order.
    ItemList GetAllByTag(const std::string& tag) const;
    // The rows of tag whose item has a "raw", "craft" or "special" rule (rules
    // under the item's id) on something present and active in the inventory.
    ItemList GetAvailableByTag(const std::string& tag) const;

    // One payout: each row on its own passes its rules, then a chance roll,
    // then its amount formula, raised by the loot bonus. All or nothing: when
    // some drawn row's formula cannot be evaluated, the failure is logged with
    // the table and row, nothing is applied and the result is empty.
    std::vector<RewardResult> TryApplyRewards(float power, float hp, const ItemList& rewards, bool needToApply);
    // 1 for diamonds on the very first expedition, else the row's chance.
    double GetChance(const RewardItem& row) const;
    void ApplyReward(const RewardItem& row, float amount) const;
    // What lost ships leave behind: for each unit, every row on its ship kind,
    // with "people" = the crew of the ship row "!" + kind (0 without one) times
    // the count. Nothing is applied. A formula that fails adds nothing, logged.
    float Salvage(const ItemList& rewards, const std::vector<SalvageUnit>& units) const;
};
