#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// One pair of resources and how much of BuyId one unit of SellId brings.
class TradeRatio final : public KeeperItem {
public:
    std::string DebugDescription;
    std::string SellId;
    std::string BuyId;
    // Received per unit given (the data spells it so).
    float Coeficient = 0;
    std::string RuleId;

    // The rules of RuleId pass; true for an empty id.
    bool CheckRule() const;

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<TradeRatio>& type);
};
