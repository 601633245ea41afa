#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/IStorePlatform.h"

namespace engine::sdk {

// The desktop's store. Unavailable (every start fails) unless it has a key to
// sign test receipts with, which only builds with the developer tools give
// it. A test purchase completes at once with a receipt of this form:
//   {"Store":"LocalStore","TransactionID":..,"Payload":"{\"json\":..,\"signature\":..}"}
// where "json" is the purchase data text and "signature" the base64 SHA-256
// signature of it. A purchase the game answers pending is kept (in the
// preferences) and reported again at the next start, as a real store would.
class LocalStorePlatform final : public IStorePlatform {
public:
    struct Price {
        std::string Amount = "0.99";
        std::string Currency = "USD";
        std::string Title;
    };
    struct Settings {
        // Empty: the store is not available.
        std::string SigningKeyPem;
        // By store-specific id; a product without a row costs 0.99 USD.
        std::map<std::string, Price> Prices;
        std::string PendingPrefsKey = "LocalStore.PendingPurchases";
    };

    explicit LocalStorePlatform(Settings settings);
    ~LocalStorePlatform() override;

    void Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& listener) override;
    bool IsInitialized() const override { return initialized; }
    const std::vector<StoreItem>& Products() const override { return products; }
    const StoreItem* WithId(const std::string& storeSpecificId) const override;
    void InitiatePurchase(const std::string& storeSpecificId) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;

    // Tests: reports an earlier purchase once more, as stores sometimes do.
    bool ReportAgain(const std::string& transactionId);
    std::vector<std::string> PendingTransactions() const;
    // The receipt the store would write; nothing without a signing key.
    std::optional<std::string> MakeReceipt(const std::string& storeSpecificId, const std::string& transactionId,
                                           long long purchaseTimeMs) const;

private:
    struct Purchase {
        std::string ProductId;
        std::string TransactionId;
        std::string Receipt;
    };
    void Deliver(const Purchase& purchase);
    void LoadPending();
    void SavePending() const;
    void Post(std::function<void()> report);

    Settings settings;
    IStoreListener* listener = nullptr;
    std::vector<StoreItem> products;
    std::vector<Purchase> pending;
    std::vector<Purchase> issued;
    bool initialized = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace engine::sdk
