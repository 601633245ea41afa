/*
 * Collects owned-item statistics for a save by walking a static table and asking InventoryBridge
 * for each row's count at that moment, so nothing is cached between calls. Building and facility
 * maps pass through GetModificationsDictionary and resource maps through GetResourcesDictionary;
 * both cut counts to whole numbers and leave out those below one. The purchase calls are static
 * and go the other way: they fill a record that AddPurchase writes into the profile held by
 * PlayerDataHandler.
 */
#include "persistence/profile/GameDataCollectionService.h"

#include <cmath>
#include <limits>

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryBridge.h"
#include "framework/keepers/KeeperItem.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/effects/Effect.h"
#include "persistence/profile/PlayerDataHandler.h"

#include <utility>

namespace {

std::string WithoutBang(const std::string& id) { return !id.empty() && id.front() == '!' ? id.substr(1) : id; }

int32_t Truncated(float value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A repeated key keeps its place and takes the later value.
void Put(Data::CountMap& map, std::string key, int32_t value) {
    for (auto& entry : map)
        if (entry.first == key) {
            // Two rows can meet on one key once the "!" is gone: "!a" with 2 followed by "a" with
            // 5 leaves "a" at 5, not 7.
            entry.second = value;
            return;
        }
    map.emplace_back(std::move(key), value);
}

}  // namespace

GameDataCollectionService::GameDataCollectionService(IInventoryModifications* modifications) : bound(modifications) {}

IInventoryModifications* GameDataCollectionService::modifications() const {
    // Looked up on every call, so a table that becomes current after construction is picked up.
    // The result can be null, which the callers answer with an empty collection.
    return bound ? bound : InventoryModifications::Current();
}

std::vector<std::string> GameDataCollectionService::GetAllResearchedTechs() {
    std::vector<std::string> techs;
    IInventoryModifications* table = modifications();
    if (!table) return techs;
    InventoryBridge& bridge = InventoryBridge::Instance();
    for (const auto& row : table->GetByModificationType(techModificationType))
        if (row && bridge.GetCountOf(row->Id) != 0.0f) techs.push_back(row->Id);
    return techs;
}

Data::CountMap GameDataCollectionService::GetModificationsDictionary(const std::string& modifType) {
    Data::CountMap map;
    IInventoryModifications* table = modifications();
    if (!table) return map;
    InventoryBridge& bridge = InventoryBridge::Instance();
    for (const auto& row : table->GetByModificationType(modifType)) {
        if (!row) continue;
        const int32_t count = Truncated(bridge.GetCountOf(row->Id));
        // Tested after truncation, so a count of 0.9 becomes 0 and is left out.
        if (count > 0) Put(map, WithoutBang(row->Id), count);
    }
    return map;
}

Data::CountMap GameDataCollectionService::GetResourcesDictionary(const std::string& modifType) {
    Data::CountMap map;
    InventoryBridge& bridge = InventoryBridge::Instance();
    for (const auto& row : ResourcesKeeper::Instance()) {
        // The resource's category is read from DebugDescription and must match exactly, including
        // case.
        if (!row || row->DebugDescription != modifType) continue;
        const int32_t count = Truncated(bridge.GetCountOf(row->Id));
        if (count > 0) Put(map, WithoutBang(row->Id), count);
    }
    return map;
}

std::string GameDataCollectionService::GetGooglePlusID() {
    // Calling an empty std::function throws, so the callback is tested first.
    std::string id = SignedInUserId ? SignedInUserId() : std::string();
    return id.empty() ? "none" : id;
}

namespace {

void AddPurchase(Data::IApPurchaseData purchase) {
    Data::PlayerData& record = PlayerDataHandler::Instance().PlayerData();
    // Stamped before the copies are made, so the list entry and LastIApPurchase carry the same
    // time.
    purchase.BuyTime = PlayerDataHandler::NowText();
    record.iApPurchaseAmount.push_back(purchase);
    record.LastIApPurchase = purchase;
    record.CurrencySpent += purchase.BundleCost;
}

}  // namespace

void GameDataCollectionService::AddIApPurchase(const Effect& buyEffect, float price, const std::string& storeId) {
    Data::IApPurchaseData purchase;
    purchase.AdRevenue = buyEffect.TargetAmount;
    purchase.OfferRevenue = 0;
    purchase.ResourceType = buyEffect.TargetId;
    purchase.BundleCost = price;
    purchase.BundleID = storeId;
    AddPurchase(std::move(purchase));
}

void GameDataCollectionService::AddOfferRevenue(const std::string& resourceType, float ammount) {
    Data::IApPurchaseData purchase;
    // Bundle cost and id keep the record's defaults, as an offer has no store product behind it.
    purchase.OfferRevenue = ammount;
    purchase.ResourceType = resourceType;
    AddPurchase(std::move(purchase));
}
