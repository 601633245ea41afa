#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryItem.h"
#include "engine/core/DateTime.h"
#include "framework/keepers/Keeper.h"

class Effect;
class Resource;

// Every counted thing the player has, one row per id. Adds respect the
// maximum; the keeper also keeps the buffer of active owned modifications
// that the production tick reads four times a second.
class InventoryKeeper : public Keeper<InventoryKeeper, InventoryItem> {
public:
    explicit InventoryKeeper(Token);
    ~InventoryKeeper() override;

    // How many times an effect applies (one per unit owned).
    struct EffectApplication {
        std::shared_ptr<Effect> effect;
        float count = 0;
    };

    // An active item and the modification row of its own id.
    struct CollectedModificator {
        ItemPtr Item;
        std::shared_ptr<KeeperItem> Modification;
    };
    using CollectedModificators = std::vector<CollectedModificator>;

    // A non-raw item was added to outside a batch (after OnAddItem).
    KeeperItemEvent OnBoughtItem;

    // The counted add: ignored for an id without a resource row; clamped at
    // the maximum, with no lower bound. Dates go only onto an existing item.
    void Add(const std::string& itemId, float count, const std::vector<engine::DateTime>* expirationDates = nullptr);
    bool Add(ItemPtr item) override;
    int Add(const ItemList& items) override;
    bool Remove(const ItemPtr& item) override;
    using Keeper::Remove;
    bool Validate(const ItemPtr& item) override;
    // Empties the table without events.
    void Clear() override;
    void EndUpdate() override;
    bool LoadInventoryFromJson(const std::string& json) override;
    void SelfLoad(bool load) override;
    // Loads the text, then stores the table under the keeper's own key.
    void SaveFromFile(const std::string& json);

    // An older per-device key whose numbered variants (1 to 20) SelfLoad
    // copies from before loading; empty: none.
    std::string LegacyProgressKey;

    float GetCountOf(const std::string& id) const;
    float GetMaxCountOf(const std::string& id) const;
    float GetClearMaxCountOf(const std::string& id) const;
    float GetCountOfByTag(const std::string& tag) const;
    ItemList GetAllByTag(const std::string& tag) const;
    // True also for an absent item.
    bool IsActive(const std::string& id) const;
    bool isPresentAndActive(const std::string& id) const;
    void SetActive(const std::string& id, bool active);
    const CollectedModificators& GetCollectedModificators() const { return _collectedModificatorsBuffer; }
    // Moves on whenever a rebuild changes the buffer's pairs; equal versions
    // mean the same pairs in the same order.
    uint64_t CollectedModificatorsVersion() const { return collectedModificatorsVersion; }

    // Raises both maxima by add; an uncapped item stays uncapped.
    void DefaultAddMaxCount(const std::string& itemId, float add, bool bonus = false);
    void AcceptStorageBonus(float value);
    void CancelStorageBonus(float value);
    // One more depot level: storage maxima x 1.01.
    void AcceptDepotBonus();
    // All levels again, after a legacy reset: clean maximum x (1 + 0.01 x level).
    void AcceptDepotBonuses();
    void AcceptMaxCountBonus(InventoryItem& item);
    // Recomputes the clean maximum of every raw resource from its start
    // maximum and the owned "MaxCount" effects; needs a depot.
    void ValidateMaxCounts();

    // Storage bonuses and depots raise this item's maximum.
    static bool IsStorageItem(InventoryItem& item);

protected:
    bool EnableSelfLoading() const override { return false; }
    bool EnableStaticLoading() const override { return false; }
    void OnInit() override;

private:
    void RebuildCollectedModificators();
    ItemPtr findDepot() const;

    CollectedModificators _collectedModificatorsBuffer;
    uint64_t collectedModificatorsVersion = 0;
};
