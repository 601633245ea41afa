#pragma once

#include <string>
#include <vector>

namespace engine::sdk {

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
std::string ToString(StoreProductType type);

struct StorePayout {
    std::string Type = "Currency";
    std::string Subtype;
    double Quantity = 1;
    std::string Data;
};

struct StoreProductDefinition {
    std::string Id;
    std::string StoreSpecificId;
    StoreProductType Type = StoreProductType::Consumable;
    std::vector<StorePayout> Payouts;
};

struct StoreProductMetadata {
    std::string LocalizedPrice;  // a plain decimal text, "4.99"
    std::string LocalizedPriceString;
    std::string LocalizedTitle;
    std::string IsoCurrencyCode;
};

// One product as the store knows it; a reported purchase carries its
// transaction id and receipt.
struct StoreItem {
    StoreProductDefinition Definition;
    StoreProductMetadata Metadata;
    bool AvailableToPurchase = false;
    std::string TransactionId;
    bool HasReceipt = false;
    std::string Receipt;
};

enum class PurchaseProcessingResult { Complete, Pending };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string ToString(InitializationFailureReason reason);
std::string ToString(PurchaseFailureReason reason);

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // Pending keeps the purchase with the store, which reports it again later.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreItem& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreItem& product, PurchaseFailureReason reason) = 0;
};

// A store of in-app purchases. Reports come on the main thread.
class IStorePlatform {
public:
    virtual ~IStorePlatform() = default;
    virtual void Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual const std::vector<StoreItem>& Products() const = 0;
    // Null for a product the store does not know.
    virtual const StoreItem* WithId(const std::string& storeSpecificId) const = 0;
    virtual void InitiatePurchase(const std::string& storeSpecificId) = 0;
    // A purchase answered pending is finished later with this.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
};

}  // namespace engine::sdk
