/*
 * Builds the record of a purchase from the store's values and lists its members for reflection
 * after those of the base event. EventData keeps the class name set by the base constructor.
 */
#include "persistence/analytics/InAppPurchaseEvent.h"

#include <utility>

#include "persistence/analytics/Extensions.h"

namespace Network::Events {

// Eight of the ten parameters are strings, so two swapped arguments still compile. The quantity
// sits between the transaction id and the receipt, unlike the member order.
InAppPurchaseEvent::InAppPurchaseEvent(std::string id, std::string iapId, std::string productName, Decimal price,
                                       std::string currencyName, std::string accountId, std::string transactionId,
                                       int32_t quantity, std::string productReceipt, std::string bundleId)
    : GameEvent(Extensions::GetEventName<InAppPurchaseEvent>()) {
    Id = std::move(id);
    IapId = std::move(iapId);
    ProductName = std::move(productName);
    Price = price;
    CurrencyName = std::move(currencyName);
    AccountId = std::move(accountId);
    TransactionId = std::move(transactionId);
    Quantity = quantity;
    Receipt = std::move(productReceipt);
    BundleId = std::move(bundleId);
}

// The names given here become the keys of the JSON and of the parameter maps, so renaming one
// changes the output.
void InAppPurchaseEvent::Describe(engine::reflect::TypeBuilder<InAppPurchaseEvent>& type) {
    type.Base<GameEvent>()
        .Field("Id", &InAppPurchaseEvent::Id)
        .Field("IapId", &InAppPurchaseEvent::IapId)
        .Field("ProductName", &InAppPurchaseEvent::ProductName)
        .Field("Price", &InAppPurchaseEvent::Price)
        .Field("CurrencyName", &InAppPurchaseEvent::CurrencyName)
        .Field("AccountId", &InAppPurchaseEvent::AccountId)
        .Field("TransactionId", &InAppPurchaseEvent::TransactionId)
        .Field("Receipt", &InAppPurchaseEvent::Receipt)
        .Field("Quantity", &InAppPurchaseEvent::Quantity)
        .Field("BundleId", &InAppPurchaseEvent::BundleId);
}

}  // namespace Network::Events
