/*
 * Registers the ship and trade tables and finds a pair's ratio.
 */
#include "economy/trade/TradeKeepers.h"

ShipKeeper::ShipKeeper(Token) {}
ShipKeeper::~ShipKeeper() = default;
REGISTER_KEEPER(ShipKeeper);

TradeKeeper::TradeKeeper(Token) {}
TradeKeeper::~TradeKeeper() = default;
REGISTER_KEEPER(TradeKeeper);

float TradeKeeper::GetTradeRatio(const std::string& buyId, const std::string& sellId) const {
    float ratio = 0;
    // No early exit: rows of 2, then 3, give 3.
    for (const ItemPtr& row : *this)
        if (row->BuyId == buyId && row->SellId == sellId) ratio = row->Coeficient;
    return ratio;
}
