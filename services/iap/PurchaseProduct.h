#pragma once

#include <string>

#include "persistence/analytics/Decimal.h"

// The purchaser's record of one registered store product; the store's
// details are filled when it is ready.
class PurchaseProduct {
public:
    std::string StoreId;         // the SKU
    std::string ModificationID;  // the shop modification it grants
    std::string DefinitionId;
    Network::Events::Decimal Price;
    std::string CurrencyType;
};
