#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/IStorePlatform.h"
#include "framework/singletons/TesselSingleton.h"
#include "services/iap/GrantedPurchases.h"
#include "services/iap/PurchaseProduct.h"

namespace engine::di {
class SignalBus;
}
namespace Config {
class IAPSettingsRegistry;
}
namespace Session {
class IPopupsController;
}
class ApplyIAPPurhcaseGameRule;
class ShopBoostsTabItem;

// A granted purchase as the purchase event reports it.
class PurchaseData {
public:
    double Price = 0;
    std::string CurrencyCode;
    std::string Receipt;
    std::string ProductID;
    int32_t Quantity = 0;
    PurchaseData() = default;
    PurchaseData(double price, std::string currencyCode, std::string receipt, std::string productId, int32_t quantity)
        : Price(price),
          CurrencyCode(std::move(currencyCode)),
          Receipt(std::move(receipt)),
          ProductID(std::move(productId)),
          Quantity(quantity) {}
};

// The game's side of the store: declares the registered products, buys one
// by its shop modification id and grants what the store reports completed.
// A completed purchase is granted only when its receipt verifies against the
// store's key, and only once per transaction; the store is told "complete"
// only after the grant, so a purchase that could not be granted comes again.
class Purchaser final : public TesselSingleton<Purchaser>, public engine::sdk::IStoreListener {
public:
    static constexpr int DEFAULT_QUANTITY = 1;

    void Construct(Config::IAPSettingsRegistry& iapSettingsRegistry, engine::di::SignalBus& signalBus,
                   engine::sdk::IStorePlatform& store, ApplyIAPPurhcaseGameRule& grantRule,
                   Session::IPopupsController& popups);
    void OnDestroy() override;

    void BuyProduct(const std::string& productId, ShopBoostsTabItem* itemPressed = nullptr);
    void RestorePurchases();
    bool IsInitialized() const;
    // Empty when no row has that id.
    std::string GetSKUById(const std::string& productId) const;
    void InitializeProducts();
    const std::vector<PurchaseProduct>& Products() const { return _products; }

    void OnInitialized() override;
    void OnInitializeFailed(engine::sdk::InitializationFailureReason reason) override;
    engine::sdk::PurchaseProcessingResult ProcessPurchase(const engine::sdk::StoreItem& purchase) override;
    void OnPurchaseFailed(const engine::sdk::StoreItem& product, engine::sdk::PurchaseFailureReason reason) override;

    // Raised on every granted purchase.
    std::function<void(const PurchaseData&)> PurchaseEvent = [](const PurchaseData&) {};

private:
    void BuyProductId(const std::string& productId);
    void OnPurchaseSuccess(const engine::sdk::StoreItem& product, PurchaseProduct& purchaseProduct);
    void SendIAPEvent(const engine::sdk::StoreItem& product);
    // Takes the loading popup away and tells the player why nothing happened.
    void Refuse(const std::string& message);
    void LogInfo(const std::string& message) const;
    void LogWarning(const std::string& message) const;

    std::vector<PurchaseProduct> _products;
    ShopBoostsTabItem* _currentPressedItem = nullptr;
    Config::IAPSettingsRegistry* _iapSettingsRegistry = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    engine::sdk::IStorePlatform* store = nullptr;
    ApplyIAPPurhcaseGameRule* grantRule = nullptr;
    Session::IPopupsController* popups = nullptr;
    Purchasing::GrantedPurchases granted;
    bool storeStarting = false;
};
