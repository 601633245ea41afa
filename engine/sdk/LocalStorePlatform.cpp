/*
 * Simulates a store that signs its own receipts. Initialize builds the catalogue, loads
 * unconfirmed purchases and, in a posted task, reports success and delivers them again.
 * InitiatePurchase stores a purchase in pending and issued, saves it and posts its delivery.
 * Deliver hands it to the listener, and a Complete answer confirms it, which removes it from
 * pending and from the preferences. The issued list keeps confirmed purchases too, so that
 * ReportAgain can find them.
 */
#include "engine/sdk/LocalStorePlatform.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/Signature.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine::sdk {

std::string ToString(StoreProductType type) {
    switch (type) {
        case StoreProductType::Consumable: return "Consumable";
        case StoreProductType::NonConsumable: return "NonConsumable";
        case StoreProductType::Subscription: return "Subscription";
    }
    return "Consumable";
}

std::string ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

std::string ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

LocalStorePlatform::LocalStorePlatform(Settings newSettings) : settings(std::move(newSettings)) {}

LocalStorePlatform::~LocalStorePlatform() = default;

void LocalStorePlatform::Post(std::function<void()> report) {
    // Drops the report if the store is destroyed before the main thread gets to it.
    MainThread::Post([weak = std::weak_ptr<int>(alive), report = std::move(report)] {
        if (weak.lock()) report();
    });
}

void LocalStorePlatform::Initialize(const std::vector<StoreProductDefinition>& definitions, IStoreListener& target) {
    // Kept by address, so the listener must live as long as reports can still arrive.
    listener = &target;
    // Without a key no receipt could be signed, so the start fails before the catalogue or the
    // kept purchases are touched.
    if (settings.SigningKeyPem.empty()) {
        Post([this] { listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable); });
        return;
    }
    products.clear();
    for (const StoreProductDefinition& definition : definitions) {
        // For definitions that share a store-specific id, the first one wins.
        if (WithId(definition.StoreSpecificId)) continue;
        StoreItem item;
        item.Definition = definition;
        const auto row = settings.Prices.find(definition.StoreSpecificId);
        // A missing row takes the defaults of Price, which makes the price string "0.99 USD" and,
        // as Title is empty, the definition's Id the title.
        const Price price = row != settings.Prices.end() ? row->second : Price{};
        item.Metadata.LocalizedPrice = price.Amount;
        item.Metadata.IsoCurrencyCode = price.Currency;
        item.Metadata.LocalizedPriceString = price.Amount + " " + price.Currency;
        item.Metadata.LocalizedTitle = price.Title.empty() ? definition.Id : price.Title;
        item.AvailableToPurchase = true;
        products.push_back(std::move(item));
    }
    // Must come before the posted task, which delivers what this puts into pending.
    LoadPending();
    Post([this] {
        initialized = true;
        listener->OnInitialized();
        // What was left unconfirmed is reported again after a start.
        const std::vector<Purchase> waiting = pending;
        // Walks the copy because Deliver may confirm a purchase and so erase it from pending
        // during the loop.
        for (const Purchase& purchase : waiting) Deliver(purchase);
    });
}

// Searches in catalogue order. The pointer refers into products, so it is valid only until the
// next Initialize rebuilds them.
const StoreItem* LocalStorePlatform::WithId(const std::string& storeSpecificId) const {
    for (const StoreItem& item : products)
        if (item.Definition.StoreSpecificId == storeSpecificId) return &item;
    return nullptr;
}

std::optional<std::string> LocalStorePlatform::MakeReceipt(const std::string& storeSpecificId,
                                                           const std::string& transactionId,
                                                           long long purchaseTimeMs) const {
    if (settings.SigningKeyPem.empty()) return std::nullopt;
    // Turned into text once, and that same text is both signed and embedded as a string. Embedding
    // it as an object would let a new dump change the bytes, and the signature would no longer
    // match.
    const std::string data = nlohmann::json{{"orderId", transactionId},
                                            {"productId", storeSpecificId},
                                            {"purchaseTime", purchaseTimeMs},
                                            {"purchaseState", 0},
                                            {"purchaseToken", transactionId}}
                                 .dump();
    std::string error;
    const std::optional<Bytes> signature = Signature::SignSha256(settings.SigningKeyPem, AsBytes(data), &error);
    if (!signature) {
        Debug::LogError("[LocalStore] cannot sign a receipt: " + error);
        return std::nullopt;
    }
    // A dump inside a dump: the payload is a string within the receipt, so a reader parses the
    // receipt, then Payload, then json.
    const std::string payload = nlohmann::json{{"json", data}, {"signature", Base64::Encode(*signature)}}.dump();
    return nlohmann::json{{"Store", "LocalStore"}, {"TransactionID", transactionId}, {"Payload", payload}}.dump();
}

void LocalStorePlatform::InitiatePurchase(const std::string& storeSpecificId) {
    const StoreItem* item = WithId(storeSpecificId);
    if (!initialized || !item) {
        StoreItem unknown;
        // A known product asked for before the start has finished is reported with its own data;
        // for an unknown one just the id is filled in.
        if (item) unknown = *item;
        unknown.Definition.StoreSpecificId = storeSpecificId;
        // Not being initialised comes first: an unknown id before the start gives
        // PurchasingUnavailable, after it ProductUnavailable.
        const PurchaseFailureReason reason =
            initialized ? PurchaseFailureReason::ProductUnavailable : PurchaseFailureReason::PurchasingUnavailable;
        Post([this, unknown, reason] {
            // The check is needed here because a purchase tried before Initialize has no listener
            // yet.
            if (listener) listener->OnPurchaseFailed(unknown, reason);
        });
        return;
    }
    const std::optional<Guid> id = Guid::NewGuid();
    if (!id) {
        // The item is captured as a copy, since the pointer could be stale by the time the report
        // runs. Nothing has been stored yet, so a failed purchase leaves no trace.
        Post([this, failed = *item] { listener->OnPurchaseFailed(failed, PurchaseFailureReason::Unknown); });
        return;
    }
    Purchase purchase;
    purchase.ProductId = storeSpecificId;
    purchase.TransactionId = "LOCAL." + id->ToStringN();
    const std::optional<std::string> receipt =
        MakeReceipt(storeSpecificId, purchase.TransactionId, static_cast<long long>(Time::UtcNowMilliseconds()));
    if (!receipt) {
        Post([this, failed = *item] { listener->OnPurchaseFailed(failed, PurchaseFailureReason::Unknown); });
        return;
    }
    purchase.Receipt = *receipt;
    // Kept before it is reported, so a crash in between loses no purchase.
    pending.push_back(purchase);
    issued.push_back(purchase);
    SavePending();
    // Captured by value, as the entry in pending may be confirmed and gone before this runs.
    Post([this, purchase] { Deliver(purchase); });
}

void LocalStorePlatform::Deliver(const Purchase& purchase) {
    const StoreItem* item = WithId(purchase.ProductId);
    // A purchase whose product is not in the catalogue is not delivered; it stays pending and is
    // tried again after a start that lists the product.
    if (!item || !listener) return;
    // The receipt goes on a copy, so the catalogue entry itself stays without one.
    StoreItem reported = *item;
    reported.TransactionId = purchase.TransactionId;
    reported.HasReceipt = true;
    reported.Receipt = purchase.Receipt;
    // With another answer the purchase stays pending until ConfirmPendingPurchase is called with
    // its transaction id.
    if (listener->ProcessPurchase(reported) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(purchase.TransactionId);
}

void LocalStorePlatform::ConfirmPendingPurchase(const std::string& transactionId) {
    const auto before = pending.size();
    std::erase_if(pending, [&](const Purchase& p) { return p.TransactionId == transactionId; });
    // An unknown or already confirmed id removes nothing, so the preferences are not written.
    if (pending.size() != before) SavePending();
}

bool LocalStorePlatform::ReportAgain(const std::string& transactionId) {
    // Searches issued rather than pending, so a purchase that was already confirmed can be
    // reported as well. False means that the id was not found.
    for (const Purchase& purchase : issued) {
        if (purchase.TransactionId != transactionId) continue;
        Deliver(purchase);
        return true;
    }
    return false;
}

std::vector<std::string> LocalStorePlatform::PendingTransactions() const {
    std::vector<std::string> ids;
    for (const Purchase& purchase : pending) ids.push_back(purchase.TransactionId);
    return ids;
}

void LocalStorePlatform::LoadPending() {
    pending.clear();
    const std::string text = PlayerPrefs::GetString(settings.PendingPrefsKey, "");
    if (text.empty()) return;
    // The last argument turns off exceptions: unreadable text gives a discarded value, which is
    // not an array and so ends in the warning below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        Debug::LogWarning("[LocalStore] the kept purchases cannot be read; they stay stored");
        return;
    }
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object()) continue;
        Purchase purchase;
        purchase.ProductId = entry.value("ProductId", "");
        purchase.TransactionId = entry.value("TransactionId", "");
        purchase.Receipt = entry.value("Receipt", "");
        // Both ids are needed later: Deliver looks the product up, and confirming matches the
        // transaction.
        if (purchase.TransactionId.empty() || purchase.ProductId.empty()) continue;
        pending.push_back(purchase);
        // A second Initialize in the same run reads purchases that issued already holds; the check
        // keeps them from being listed twice.
        const bool known = std::any_of(issued.begin(), issued.end(),
                                       [&](const Purchase& p) { return p.TransactionId == purchase.TransactionId; });
        if (!known) issued.push_back(purchase);
    }
}

void LocalStorePlatform::SavePending() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Purchase& purchase : pending)
        list.push_back(
            {{"ProductId", purchase.ProductId}, {"TransactionId", purchase.TransactionId}, {"Receipt", purchase.Receipt}});
    // With nothing pending the key is removed, which LoadPending reads as empty text and so as no
    // purchases.
    if (pending.empty())
        PlayerPrefs::DeleteKey(settings.PendingPrefsKey);
    else
        PlayerPrefs::SetString(settings.PendingPrefsKey, list.dump());
    PlayerPrefs::Save();
}

}  // namespace engine::sdk
