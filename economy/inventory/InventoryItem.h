#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/keepers/KeeperItem.h"
#include "framework/numbers/SafeFloat.h"

class Resource;
struct InventoryAmountJson;

// The count and maximum of one thing the player has: a resource, an owned
// modification ("!" ids), a boost, a flag or a counter.
class InventoryItem : public KeeperItem {
public:
    InventoryItem();
    InventoryItem(const InventoryItem& other);
    InventoryItem& operator=(const InventoryItem& other);
    ~InventoryItem() override;

    // May be fractional, and negative through subtraction.
    AntiCheat::SafeFloat Count;
    // After every bonus; negative means no maximum.
    AntiCheat::SafeFloat MaxCount = -1;
    // Whether an owned modification currently works.
    bool Active = true;
    std::optional<engine::DateTime> BoostStartDate;
    std::optional<engine::DateTime> BoostAvailableDate;
    // One per timed unit; each date that passes takes one unit away.
    std::vector<engine::DateTime> ExpirationDates;

    // The maximum before storage and depot multipliers; taken from MaxCount
    // on the first read while unset.
    float CleanCount();
    void SetCleanCount(float value);
    // Without initialising: safe on the autosave's copies off the main thread.
    float PeekCleanCount() const { return cleanCount < 0 ? MaxCount.Value() : cleanCount; }

    // The rows of the same id, looked up once; a missing row stays missing.
    const std::shared_ptr<KeeperItem>& relatedModification();
    const std::shared_ptr<Resource>& relatedResource();

    // MaxCount times the "!storage_bonus" count for storage resources.
    float GetMaxCount();
    float GetClearMaxCount() const { return MaxCount.Value(); }

    // A copy that holds no row of another table (the cached resource and
    // modification rows are left out, to be looked up again if asked for), so
    // it can go to another thread while the live rows change.
    InventoryItem DetachedCopy() const;
    // DetachedCopy on the heap.
    std::unique_ptr<KeeperItem> Clone() const override;
    // After a JSON read: a missing MaxCount means no maximum.
    void Validate() override;

    static void Describe(engine::reflect::TypeBuilder<InventoryItem>& type);

private:
    InventoryAmountJson jsonCount() const;
    void setJsonCount(InventoryAmountJson value);
    std::optional<InventoryAmountJson> jsonMaxCount() const;
    void setJsonMaxCount(std::optional<InventoryAmountJson> value);

    float cleanCount = -1;
    bool maxCountRead = true;

    std::shared_ptr<KeeperItem> _relatedModification;
    bool _isModificationInitialized = false;
    std::shared_ptr<Resource> _relatedResource;
    bool _isResourceInitialized = false;
};
