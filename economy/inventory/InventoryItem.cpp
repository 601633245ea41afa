/*
 * Keeps one inventory row's count and its two maxima, finds the resource and modification rows of
 * the same id on demand, and maps the row to JSON. The clean maximum and both lookups are filled
 * on first use and then kept, so the moment of the first call matters. A JSON read goes through
 * the private setters and is completed by Validate.
 */
#include "economy/inventory/InventoryItem.h"

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryAmountJson.h"
#include "economy/inventory/InventoryKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"

InventoryItem::InventoryItem() = default;
// Takes the cached rows and their flags along; DetachedCopy is the form without them.
InventoryItem::InventoryItem(const InventoryItem& other) = default;
InventoryItem& InventoryItem::operator=(const InventoryItem& other) = default;
InventoryItem::~InventoryItem() = default;

// A negative value means unset. With MaxCount at 100 the first read fixes 100, and a later rise of
// MaxCount to 150 leaves it there. An uncapped row stays unset and is read from MaxCount again
// each time.
float InventoryItem::CleanCount() {
    if (cleanCount < 0) cleanCount = MaxCount.Value();
    return cleanCount;
}

void InventoryItem::SetCleanCount(float value) { cleanCount = value; }

const std::shared_ptr<KeeperItem>& InventoryItem::relatedModification() {
    if (!_isModificationInitialized) {
        // Before the table is bound there is nothing to remember as missing.
        if (IInventoryModifications* modifications = InventoryModifications::Current()) {
            _relatedModification = modifications->FindModification(Id);
            _isModificationInitialized = true;
        }
    }
    return _relatedModification;
}

// The first call settles the answer, null included, so both Id and the resource table must be in
// place before it.
const std::shared_ptr<Resource>& InventoryItem::relatedResource() {
    if (!_isResourceInitialized) {
        _relatedResource = ResourcesKeeper::Instance().GetById(Id);
        _isResourceInitialized = true;
    }
    return _relatedResource;
}

// A MaxCount of 200 with a "!storage_bonus" count of 1.5 gives 300. The stored MaxCount is not
// changed.
float InventoryItem::GetMaxCount() {
    const std::shared_ptr<Resource>& resource = relatedResource();
    if (resource && resource->AddStorageBonus)
        return (MaxCount * InventoryKeeper::Instance().GetCountOf("!storage_bonus")).Value();
    return MaxCount.Value();
}

// Each flag is reset with its pointer; left set, it would make the copy report the row as missing
// instead of looking it up.
InventoryItem InventoryItem::DetachedCopy() const {
    InventoryItem copy(*this);
    copy._relatedModification.reset();
    copy._isModificationInitialized = false;
    copy._relatedResource.reset();
    copy._isResourceInitialized = false;
    return copy;
}

std::unique_ptr<KeeperItem> InventoryItem::Clone() const { return std::make_unique<InventoryItem>(DetachedCopy()); }

// Raising the flag afterwards keeps a second call from wiping a maximum set in the meantime.
void InventoryItem::Validate() {
    if (!maxCountRead) MaxCount = -1;
    maxCountRead = true;
}

InventoryAmountJson InventoryItem::jsonCount() const { return {Count.Value()}; }

void InventoryItem::setJsonCount(InventoryAmountJson value) { Count = value.Value; }

std::optional<InventoryAmountJson> InventoryItem::jsonMaxCount() const { return InventoryAmountJson{MaxCount.Value()}; }

// The flag keeps a missing maximum apart from a real 0, as both are stored as 0 until Validate
// runs.
void InventoryItem::setJsonMaxCount(std::optional<InventoryAmountJson> value) {
    maxCountRead = value.has_value();
    MaxCount = value ? value->Value : 0.0f;
}

void InventoryItem::Describe(engine::reflect::TypeBuilder<InventoryItem>& type) {
    type.Base<KeeperItem>()
        .Property("Count", &InventoryItem::jsonCount, &InventoryItem::setJsonCount)
        .Property("MaxCount", &InventoryItem::jsonMaxCount, &InventoryItem::setJsonMaxCount)
        .Field("Active", &InventoryItem::Active)
        .Field("BoostStartDate", &InventoryItem::BoostStartDate)
        .Field("BoostAvailableDate", &InventoryItem::BoostAvailableDate)
        .Field("ExpirationDates", &InventoryItem::ExpirationDates)
        .Property("CleanCount", &InventoryItem::PeekCleanCount, &InventoryItem::SetCleanCount);
}
