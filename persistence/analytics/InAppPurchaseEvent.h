#pragma once

#include <cstdint>
#include <string>

#include "persistence/analytics/Decimal.h"
#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// A completed store purchase. TransactionId and Receipt are for the backend only: the
// parameter maps, and so every log line built from them, leave them out.
class InAppPurchaseEvent : public GameEvent {
public:
    std::string Id;
    std::string IapId;
    std::string ProductName;
    Decimal Price;
    std::string CurrencyName;
    std::string AccountId;
    std::string TransactionId;
    std::string Receipt;
    int32_t Quantity = 0;
    std::string BundleId;

    InAppPurchaseEvent(std::string id, std::string iapId, std::string productName, Decimal price,
                       std::string currencyName, std::string accountId, std::string transactionId, int32_t quantity,
                       std::string productReceipt, std::string bundleId);

    static void Describe(engine::reflect::TypeBuilder<InAppPurchaseEvent>& type);
};

}  // namespace Network::Events
