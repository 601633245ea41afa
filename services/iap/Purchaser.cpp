/*
 * Carries a store purchase from registration to grant. Configuration rows become consumable
 * definitions for the store, and its ready callback fills in the matching products. A buy request
 * goes from modification id to SKU to the store, and its outcome comes back through
 * ProcessPurchase or OnPurchaseFailed. ProcessPurchase checks the transaction, product and receipt
 * before it grants, then reports the purchase to analytics and listeners. Construct has to run
 * before anything can be bought.
 */
#include "services/iap/Purchaser.h"

#include "engine/core/Debug.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/services/Tracking.h"
#include "framework/session/IPopupsController.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InAppPurchaseEvent.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "services/iap/ApplyIAPPurhcaseGameRule.h"
#include "services/iap/ReceiptValidator.h"
#include "services/iap/StoreProduct.h"

using engine::sdk::PurchaseProcessingResult;

void Purchaser::LogInfo(const std::string& message) const { engine::Debug::Log("[Purchase] " + message); }
void Purchaser::LogWarning(const std::string& message) const { engine::Debug::LogWarning("[Purchase] " + message); }

void Purchaser::Construct(Config::IAPSettingsRegistry& iapSettingsRegistry, engine::di::SignalBus& signalBus,
                          engine::sdk::IStorePlatform& storePlatform, ApplyIAPPurhcaseGameRule& rule,
                          Session::IPopupsController& popupsController) {
    _iapSettingsRegistry = &iapSettingsRegistry;
    _signalBus = &signalBus;
    store = &storePlatform;
    grantRule = &rule;
    popups = &popupsController;
    // Last, because it reads the store and registry set above, and the store's callbacks use the
    // bus, rule and popups. All of these are kept as plain pointers and must outlive their use
    // here.
    InitializeProducts();
}

// With the store cleared IsInitialized is false, so a purchase still reported afterwards is
// answered Pending and nothing is granted.
void Purchaser::OnDestroy() {
    // The store must not call a purchaser that is gone.
    store = nullptr;
}

// Starts the store with the whole list of rows. storeStarting keeps a second call from starting it
// again while the first is unanswered; both initialization callbacks clear it, so a failed start
// can be repeated.
void Purchaser::InitializeProducts() {
    if (!store || !_iapSettingsRegistry || storeStarting) return;
    std::vector<engine::sdk::StoreProductDefinition> definitions;
    for (const Data::IAPSettings& row : *_iapSettingsRegistry) {
        engine::sdk::StoreProductDefinition definition;
        definition.Id = row.SKU;
        definition.StoreSpecificId = row.SKU;
        definition.Type = engine::sdk::StoreProductType::Consumable;
        // SendIAPEvent reports the data of the first payout, so this entry has to stay at the
        // front.
        definition.Payouts.push_back({"Currency", "Currency", 1, row.PayloadId});
        definitions.push_back(definition);
        // A repeated start walks the same rows again; without this check each retry would add
        // every product once more. Of two rows with one SKU, the first row's Id is the one kept.
        const bool known = std::any_of(_products.begin(), _products.end(),
                                       [&](const PurchaseProduct& p) { return p.StoreId == row.SKU; });
        // DefinitionId stays empty until OnInitialized fills it, and ProcessPurchase finds
        // products by that field.
        if (!known) _products.push_back(PurchaseProduct{row.SKU, row.Id, "", {}, ""});
    }
    // Set before the call, so that a callback arriving from inside Initialize clears the flag and
    // is not overwritten afterwards.
    storeStarting = true;
    store->Initialize(definitions, *this);
}

bool Purchaser::IsInitialized() const { return store && store->IsInitialized(); }

std::string Purchaser::GetSKUById(const std::string& productId) const {
    if (!_iapSettingsRegistry) return "";
    const Data::IAPSettings* row = _iapSettingsRegistry->GetById(productId);
    return row ? row->SKU : "";
}

// Copies the store's details into the products with the same SKU. A product the store does not
// list keeps its empty DefinitionId.
void Purchaser::OnInitialized() {
    storeStarting = false;
    if (!store) return;
    for (const engine::sdk::StoreItem& item : store->Products()) {
        for (PurchaseProduct& product : _products) {
            if (product.StoreId != item.Definition.StoreSpecificId) continue;
            // A price that does not parse becomes the default Decimal; the product stays usable.
            product.Price = Network::Events::Decimal::Parse(item.Metadata.LocalizedPrice).value_or(Network::Events::Decimal{});
            product.CurrencyType = item.Metadata.IsoCurrencyCode;
            product.DefinitionId = item.Definition.Id;
            break;
        }
    }
    LogInfo("store ready with " + std::to_string(store->Products().size()) + " products");
}

// Nothing retries by itself here. The cleared flag lets the next BuyProductId start the store
// again.
void Purchaser::OnInitializeFailed(engine::sdk::InitializationFailureReason reason) {
    storeStarting = false;
    LogInfo("OnInitializeFailed InitializationFailureReason:" + engine::sdk::ToString(reason));
}

// The bus and the popups are checked separately, so a missing one does not stop the other step.
void Purchaser::Refuse(const std::string& message) {
    if (_signalBus) _signalBus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
    if (!popups) return;
    if (auto* popup = dynamic_cast<Session::IInfoPopup*>(popups->Show(Session::PopupType::InfoPopup)))
        popup->SetText(message);
}

// An id without a row gives an empty SKU, which BuyProductId answers with a refusal to the player.
void Purchaser::BuyProduct(const std::string& productId, ShopBoostsTabItem* itemPressed) {
    _currentPressedItem = itemPressed;
    BuyProductId(GetSKUById(productId));
}

void Purchaser::BuyProductId(const std::string& productId) {
    // The request is not queued: the store is started again, and the player has to press once more
    // when it is ready.
    if (!IsInitialized()) {
        LogInfo("BuyProductID FAIL. Not initialized.");
        InitializeProducts();
        if (_signalBus) _signalBus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
        return;
    }
    // An empty id is not looked up. The store pointer needs no check here, as IsInitialized has
    // already tested it.
    const engine::sdk::StoreItem* product = productId.empty() ? nullptr : store->WithId(productId);
    if (!product || !product->AvailableToPurchase) {
        LogWarning("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase: " +
                   productId);
        // The loading popup would otherwise wait for its own time-out.
        Refuse("This item cannot be bought right now.");
        return;
    }
    LogInfo("Purchasing product asynchronously: '" + product->Definition.StoreSpecificId + "'");
    LogInfo("ProductType: '" + engine::sdk::ToString(product->Definition.Type) + "'");
    // The loading popup stays up from here until ProcessPurchase or OnPurchaseFailed takes it
    // away.
    store->InitiatePurchase(product->Definition.StoreSpecificId);
}

// Each early exit with Pending leaves the transaction with the store, which reports it again.
// Complete is returned in two cases: the transaction is already in the granted set, or the grant
// has just succeeded.
PurchaseProcessingResult Purchaser::ProcessPurchase(const engine::sdk::StoreItem& purchase) {
    if (!IsInitialized()) {
        engine::Debug::LogError("[Purchase] m_StoreController not initialized for purchase");
        return PurchaseProcessingResult::Pending;
    }
    const std::string& transaction = purchase.TransactionId;
    // The id is the key of the granted set; without one, a repeat could not be told from a new
    // purchase.
    if (transaction.empty()) {
        engine::Debug::LogError("[Purchase] a purchase without a transaction id is not granted");
        Refuse("The purchase could not be completed. It will be tried again.");
        return PurchaseProcessingResult::Pending;
    }
    // If the game stops after the grant is saved but before the store has its answer, the next run
    // gets the same id, finds it here and completes it without a second grant. Being ahead of the
    // product lookup, this also works when the row has since been removed.
    if (granted.Contains(transaction)) {
        // Reported again: granted before, so the store may forget it now.
        LogInfo("purchase " + purchase.Definition.StoreSpecificId + " was granted before");
        if (_signalBus) _signalBus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
        return PurchaseProcessingResult::Complete;
    }
    auto product = std::find_if(_products.begin(), _products.end(),
                                [&](const PurchaseProduct& p) { return p.DefinitionId == purchase.Definition.Id; });
    if (product == _products.end()) {
        LogWarning("purchase of an unknown product " + purchase.Definition.Id + " kept pending");
        Refuse("The purchase could not be completed. It will be tried again.");
        return PurchaseProcessingResult::Pending;
    }
    // The reported SKU and transaction are compared with the signed ones, so the receipt of one
    // purchase cannot grant another.
    const Purchasing::ReceiptValidator::Result check = Purchasing::ReceiptValidator::Validate(
        purchase.Receipt, _iapSettingsRegistry->StorePublicKey(), purchase.Definition.StoreSpecificId, transaction);
    if (!check.Valid) {
        engine::Debug::LogError("[Purchase] receipt of " + purchase.Definition.StoreSpecificId +
                                " refused: " + check.Reason);
        Refuse("The purchase could not be verified. It will be tried again.");
        return PurchaseProcessingResult::Pending;
    }
    // Written before the grant so the grant's own save keeps both together.
    granted.Add(transaction);
    // A missing rule counts as a failed grant, the same as a rule that returns false.
    if (!grantRule || !grantRule->ApplyEffect(&*product)) {
        // The id must go again: left in the set, it would make the next report answer Complete
        // although the player received nothing.
        granted.Remove(transaction);
        engine::Debug::LogError("[Purchase] " + product->ModificationID + " was not granted; the purchase stays pending");
        Refuse("The purchase could not be completed. It will be tried again.");
        return PurchaseProcessingResult::Pending;
    }
    // Only a new grant gets here, so a repeated report does not count the sale twice.
    OnPurchaseSuccess(purchase, *product);
    if (_signalBus) _signalBus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseSuccess(const engine::sdk::StoreItem& product, PurchaseProduct&) {
    Tracking::SendPurchaseEvent(product.Metadata.LocalizedPriceString, product.Metadata.IsoCurrencyCode);
    const double price = Network::Events::Decimal::Parse(product.Metadata.LocalizedPrice).value_or(Network::Events::Decimal{}).ToDouble();
    // Calling an empty std::function throws, so an owner may clear the event instead of supplying
    // a handler.
    if (PurchaseEvent)
        PurchaseEvent(PurchaseData(price, product.Metadata.IsoCurrencyCode, product.Receipt,
                                   product.Definition.StoreSpecificId, DEFAULT_QUANTITY));
    if (_signalBus) {
        // A definition id of "gems_1" is reported as "inapp_gems_1".
        _signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(
            std::make_shared<Network::Events::GameProgressEvent>("inapp_" + product.Definition.Id), false));
    }
    SendIAPEvent(product);
}

// Sends the detailed purchase event, then the store's own record of the purchase. The price stays
// a Decimal here, while PurchaseEvent gets it as a double.
void Purchaser::SendIAPEvent(const engine::sdk::StoreItem& product) {
    if (!_signalBus) return;
    // front() on an empty list is undefined, so a definition without payouts reports an empty
    // string.
    const std::string payout = product.Definition.Payouts.empty() ? "" : product.Definition.Payouts.front().Data;
    const std::string accountId =
        PlayerDataHandler::HasInstance() ? PlayerDataHandler::Instance().PlayerData().LocalUserID : "";
    auto event = std::make_shared<Network::Events::InAppPurchaseEvent>(
        payout, product.Definition.StoreSpecificId, product.Metadata.LocalizedTitle,
        Network::Events::Decimal::Parse(product.Metadata.LocalizedPrice).value_or(Network::Events::Decimal{}),
        product.Metadata.IsoCurrencyCode, accountId, product.TransactionId, DEFAULT_QUANTITY, product.Receipt,
        product.Definition.Id);
    _signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(event, true));
    // The signal carries a pointer to this local, which ends with the method; a handler that needs
    // the data later has to copy it.
    StoreProduct record(product);
    _signalBus->Fire(Signals::AnalyticsSignals::IapPurchaseEvent(&record));
}

// There is no id to take back: ProcessPurchase alone adds to the granted set.
void Purchaser::OnPurchaseFailed(const engine::sdk::StoreItem& product, engine::sdk::PurchaseFailureReason reason) {
    LogInfo("OnPurchaseFailed: FAIL. Product: '" + product.Definition.StoreSpecificId +
            "', PurchaseFailureReason: " + engine::sdk::ToString(reason));
    if (_signalBus) _signalBus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) return;
    LogWarning("RestorePurchases FAIL. Not supported on this platform. Current = Linux");
}
