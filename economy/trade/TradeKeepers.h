#pragma once

#include <string>

#include "economy/trade/ShipItem.h"
#include "economy/trade/TradeRatio.h"
#include "framework/keepers/Keeper.h"

class ShipKeeper final : public Keeper<ShipKeeper, ShipItem> {
public:
    explicit ShipKeeper(Token);
    ~ShipKeeper() override;
    std::string DebugDescription;
};

// Rows grouped by id: "ship" lists what ships trade, "markethard" and
// "marketsoft" the market; train prices are the rows selling "coin".
class TradeKeeper final : public Keeper<TradeKeeper, TradeRatio> {
public:
    explicit TradeKeeper(Token);
    ~TradeKeeper() override;
    std::string DebugDescription;

    // Coeficient of the last row, in table order over all groups, of the pair; 0 when none.
    float GetTradeRatio(const std::string& buyId, const std::string& sellId) const;
    float GetTrainTradeRatio(const std::string& buyId) const { return GetTradeRatio(buyId, "coin"); }
};
