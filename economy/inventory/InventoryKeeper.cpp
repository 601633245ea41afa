/*
 * Holds the player's inventory rows, applies adds and maximum bonuses to them, and keeps a list
 * pairing each active row with its modification. Changes to the set of rows or to their Active
 * flag are followed by a rebuild of that list, which also takes away expired units. Between
 * BeginUpdate and EndUpdate, adds by id to existing rows leave out their events and their rebuild,
 * and EndUpdate rebuilds once for them all. Each row has a working maximum, MaxCount, and a clean
 * one without multipliers; bonuses scale the first, while ValidateMaxCounts checks the second
 * against the owned effects.
 */
#include "economy/inventory/InventoryKeeper.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "economy/inventory/IInventoryModifications.h"

using AntiCheat::SafeFloat;

InventoryKeeper::InventoryKeeper(Token) {}
InventoryKeeper::~InventoryKeeper() = default;

REGISTER_KEEPER(InventoryKeeper);

void InventoryKeeper::OnInit() {
    Keeper::OnInit();
    RebuildCollectedModificators();
}

// Before the normal load, the longest text among the numbered legacy entries 1 to 20 is copied
// over the current progress entry. On equal length the higher number wins: with lengths 120, 300
// and 300 in the first three, the third is taken. If none holds any text, the current entry is
// left alone.
void InventoryKeeper::SelfLoad(bool load) {
    if (!LegacyProgressKey.empty()) {
        std::string longest;
        for (int n = 1; n <= 20; ++n) {
            const std::string key = LegacyProgressKey + std::to_string(n);
            if (!engine::PlayerPrefs::HasKey(key)) continue;
            std::string text = engine::PlayerPrefs::GetString(key, "");
            if (text.size() >= longest.size()) longest = std::move(text);
        }
        if (!longest.empty()) engine::PlayerPrefs::SetString(ConfigProgressPath(), longest);
    }
    Keeper::SelfLoad(load);
}

void InventoryKeeper::SaveFromFile(const std::string& json) {
    LoadInventoryFromJson(json);
    SelfSave();
}

// The pairs are rebuilt whether or not the load succeeded, so that they match the rows it left
// behind.
bool InventoryKeeper::LoadInventoryFromJson(const std::string& json) {
    engine::Debug::Log("LOAD INVENTORY FROM JSON: " + KeeperJson::LogTag(json));
    const bool loaded = Keeper::LoadInventoryFromJson(json);
    RebuildCollectedModificators();
    return loaded;
}

// Catches up for the adds that skipped their own rebuild while the update was open.
void InventoryKeeper::EndUpdate() {
    Keeper::EndUpdate();
    RebuildCollectedModificators();
}

// The base changes the table first; a rebuild before that would miss the new row. The other
// overrides that change rows keep the same order.
bool InventoryKeeper::Add(ItemPtr item) {
    const bool added = Keeper::Add(std::move(item));
    RebuildCollectedModificators();
    return added;
}

int InventoryKeeper::Add(const ItemList& items) {
    const int added = Keeper::Add(items);
    RebuildCollectedModificators();
    return added;
}

bool InventoryKeeper::Remove(const ItemPtr& item) {
    const bool removed = Keeper::Remove(item);
    RebuildCollectedModificators();
    return removed;
}

// Accepts every row.
bool InventoryKeeper::Validate(const ItemPtr& /*item*/) { return true; }

void InventoryKeeper::Clear() {
    engine::Debug::Log("InventoryKeeper.Clear.");
    Keeper::Clear();
    RebuildCollectedModificators();
}

// An id without a resource row is ignored, and that goes for "!" ids as well. The count may be
// negative, which is how subtraction arrives.
void InventoryKeeper::Add(const std::string& itemId, float count, const std::vector<engine::DateTime>* expirationDates) {
    const std::shared_ptr<Resource> resource = ResourcesKeeper::Instance().GetById(itemId);
    if (!resource) return;

    ItemPtr item = GetById(itemId);
    if (item) {
        item->Count = item->Count + count;
        if (expirationDates)
            item->ExpirationDates.insert(item->ExpirationDates.end(), expirationDates->begin(), expirationDates->end());
        // Only the upper end is limited: 95 plus 10 under a maximum of 100 gives 100. A negative
        // maximum means no limit, while a maximum of 0 holds the count at 0.
        if (item->MaxCount >= 0.0f && item->Count > item->MaxCount) item->Count = item->MaxCount.Value();
        if (!UpdateStarted()) RaiseAddItem(item);
    } else {
        // A new row takes its maximum from the resource and is limited at once: adding 50 with a
        // starting maximum of 30 stores 30.
        const float max = resource->MaxCountAtStart;
        item = std::make_shared<InventoryItem>();
        item->Id = itemId;
        if (max >= 0) count = std::min(count, max);
        item->Count = count;
        item->MaxCount = max;
        Add(item);
    }

    // Raised for resources that are not raw, whatever the sign of the count, so a subtraction
    // raises it too.
    if (!resource->IsRaw && !UpdateStarted())
        OnBoughtItem.Invoke([](const std::string& what) { engine::Debug::LogError("OnBoughtItem exception " + what); },
                            std::shared_ptr<KeeperItem>(item));
    if (!UpdateStarted()) RebuildCollectedModificators();
}

void InventoryKeeper::RebuildCollectedModificators() {
    // Worked out from every row each time, but written over the old buffer:
    // pairs that stay the same keep their place untouched, so the rebuild at
    // the end of each production tick costs no reference counting.
    CollectedModificators& buffer = _collectedModificatorsBuffer;
    // Read once, so that all dates in this pass are compared with the same moment.
    const engine::DateTime now = engine::Time::Current().Now();
    std::size_t filled = 0;
    bool changed = false;
    for (const auto& entry : ItemsTable().Entries()) {
        for (const ItemPtr& item : entry.second->Items) {
            // Skipped rows do not reach the date check below, so the timed units of an inactive
            // row stay until a rebuild finds it active again. The count is not tested: an active
            // row holding 0 still gets its pair.
            if (!item || !item->Active) continue;
            const std::shared_ptr<KeeperItem>& modification = item->relatedModification();
            if (!modification) continue;
            // The filled counter is the next place to write. Places already in the buffer are
            // compared and overwritten only if different; beyond its end the pair is appended.
            if (filled < buffer.size()) {
                CollectedModificator& pair = buffer[filled];
                if (pair.Item != item || pair.Modification != modification) {
                    pair.Item = item;
                    pair.Modification = modification;
                    changed = true;
                }
            } else {
                buffer.push_back({item, modification});
                changed = true;
            }
            ++filled;
            auto& dates = item->ExpirationDates;
            // Runs from the back because erasing shifts the later dates, which have been visited
            // by then. A count of 3 with two passed dates becomes 1; a date equal to now has not
            // passed yet.
            for (std::size_t i = dates.size(); i-- > 0;) {
                if (dates[i] < now) {
                    item->Count = item->Count - 1;
                    dates.erase(dates.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
    }
    // Pairs left over from a longer earlier list are cut off. If the buffer held A, B, C and B was
    // switched off, C has moved to the second place and the old third one goes.
    if (filled != buffer.size()) {
        buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.end());
        changed = true;
    }
    // The version follows the pairs only. A change of Count, even by expiry above, leaves it as it
    // was, so it cannot tell a reader that amounts have changed.
    if (changed) ++collectedModificatorsVersion;
}

float InventoryKeeper::GetCountOf(const std::string& id) const {
    const ItemPtr item = GetById(id);
    return item ? item->Count.Value() : 0.0f;
}

// A missing row gives 0, while a row without a maximum gives a negative number; callers must keep
// the two apart.
float InventoryKeeper::GetMaxCountOf(const std::string& id) const {
    const ItemPtr item = GetById(id);
    return item ? item->MaxCount.Value() : 0.0f;
}

// Although const, this can fix the row's clean maximum, as CleanCount stores it on the first read.
float InventoryKeeper::GetClearMaxCountOf(const std::string& id) const {
    const ItemPtr item = GetById(id);
    return item ? item->CleanCount() : 0.0f;
}

// Rows without a resource are left out; inactive rows and negative counts are included in the sum.
float InventoryKeeper::GetCountOfByTag(const std::string& tag) const {
    SafeFloat sum;
    for (const ItemPtr& item : *this) {
        const std::shared_ptr<Resource>& resource = item->relatedResource();
        if (resource && resource->Tag == tag) sum = sum + item->Count;
    }
    return sum.Value();
}

InventoryKeeper::ItemList InventoryKeeper::GetAllByTag(const std::string& tag) const {
    return FindAll([&tag](const ItemPtr& item) {
        const std::shared_ptr<Resource>& resource = item->relatedResource();
        return resource && resource->Tag == tag;
    });
}

// An id with no row counts as active. Use isPresentAndActive where the player must really own the
// thing.
bool InventoryKeeper::IsActive(const std::string& id) const {
    const ItemPtr item = GetById(id);
    return !item || item->Active;
}

bool InventoryKeeper::isPresentAndActive(const std::string& id) const {
    const ItemPtr item = GetById(id);
    return item && item->Count > 0.0f && item->Active;
}

// The rebuild adds or drops the row's pair at once. No item event is raised here.
void InventoryKeeper::SetActive(const std::string& id, bool active) {
    const ItemPtr item = GetById(id);
    if (!item) return;
    item->Active = active;
    RebuildCollectedModificators();
}

void InventoryKeeper::DefaultAddMaxCount(const std::string& itemId, float add, bool /*bonus*/) {
    const ItemPtr item = GetById(itemId);
    if (!item) return;
    // An uncapped item has no maximum to raise; adding to its -1 would cap it
    // just below the raise and freeze its count there.
    if (item->MaxCount >= 0.0f) {
        // The clean maximum must be raised first. If it were still unset with MaxCount at 100,
        // raising MaxCount by 20 beforehand would make the clean one 140 instead of 120. The
        // amount is added to both as it is: a clean 100 with a working 150 becomes 120 and 170.
        item->SetCleanCount(item->CleanCount() + add);
        item->MaxCount = item->MaxCount + add;
    }
    RaiseAddItem(item);
}

// The three ids named here get no multiplier even if their resource carries the storage flag.
// InventoryItem::GetMaxCount tests only that flag.
bool InventoryKeeper::IsStorageItem(InventoryItem& item) {
    const std::shared_ptr<Resource>& resource = item.relatedResource();
    if (!resource || !resource->AddStorageBonus) return false;
    return item.Id != "population" && item.Id != "ship" && item.Id != "trains";
}

// The clean maximum is taken from MaxCount on its first read; read it before
// a multiplier changes MaxCount, or the first read would take the bonus in.
void InventoryKeeper::AcceptStorageBonus(float value) {
    // A value of 0.5 turns a maximum of 100 into 150, and a second call with 0.5 into 225, since
    // each works on the present MaxCount. A positive factor keeps an uncapped row's maximum
    // negative, so it stays uncapped.
    const float factor = 1 + value;
    for (const ItemPtr& item : *this) {
        if (!IsStorageItem(*item)) continue;
        item->CleanCount();
        item->MaxCount = item->MaxCount * factor;
    }
}

// Undoes AcceptStorageBonus only when given the same value: 150 divided by 1.5 is 100 again. A
// value of -1 would divide by zero.
void InventoryKeeper::CancelStorageBonus(float value) {
    const float factor = 1 + value;
    for (const ItemPtr& item : *this) {
        if (!IsStorageItem(*item)) continue;
        item->CleanCount();
        item->MaxCount = item->MaxCount / factor;
    }
}

// The search goes through the resource's tag, so "!depot" is found only while its resource row is
// tagged "legacy". Its count is not tested.
InventoryKeeper::ItemPtr InventoryKeeper::findDepot() const {
    for (const ItemPtr& item : GetAllByTag("legacy"))
        if (item->Id == "!depot") return item;
    return nullptr;
}

// Adds one percent to the present maximum, whatever the number of depots. Calls compound: 200
// becomes 202, then 204.02.
void InventoryKeeper::AcceptDepotBonus() {
    if (!findDepot()) return;
    for (const ItemPtr& item : *this) {
        if (!IsStorageItem(*item)) continue;
        item->CleanCount();
        item->MaxCount = item->MaxCount * 1.01f;
    }
}

void InventoryKeeper::AcceptDepotBonuses() {
    const ItemPtr depot = findDepot();
    if (!depot) return;
    // One percent for each depot, worked from the clean maximum: with 3 depots a clean 200 gives
    // 206. Repeating the call gives the same result, but it replaces any multiplier that MaxCount
    // held before.
    const SafeFloat factor = SafeFloat(0.01f) * depot->Count + 1;
    for (const ItemPtr& item : *this)
        if (IsStorageItem(*item)) item->MaxCount = factor * SafeFloat(item->CleanCount());
}

// Puts the working maximum back to the clean one, dropping its multipliers.
void InventoryKeeper::AcceptMaxCountBonus(InventoryItem& item) { item.MaxCount = item.CleanCount(); }

// Works out what the clean maximum of each raw resource should be from its starting value and the
// effects of owned modifications, and corrects rows that differ. The first pass gathers the raw
// rows and the effects, the second compares.
void InventoryKeeper::ValidateMaxCounts() {
    struct RawItem {
        ItemPtr Item;
        std::shared_ptr<Resource> Row;
    };
    std::vector<RawItem> rawItems;
    std::vector<EffectApplication> applications;
    bool hasDepot = false;
    IInventoryModifications* modifications = InventoryModifications::Current();

    for (const ItemPtr& item : *this) {
        const std::shared_ptr<Resource>& resource = item->relatedResource();
        if (resource && resource->IsRaw) rawItems.push_back({item, resource});
        // The depot only decides whether the check goes ahead and supplies no effects of its own.
        // It must have a count above 0.
        if (item->Id == "!depot") {
            hasDepot = hasDepot || item->Count > 0.0f;
            continue;
        }
        if (item->Id.empty() || item->Id.front() != '!' || !(item->Count > 0.0f) || !modifications) continue;
        // The table is asked for the id without its "!", so an owned "!house" looks up "house".
        const std::shared_ptr<KeeperItem> purchase = modifications->FindModification(item->Id.substr(1));
        if (!purchase) continue;
        const std::string effectId = modifications->ActivationEffectIdOf(*purchase);
        if (effectId.empty()) continue;
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(effectId)) {
            if (effect->TargetAttribute != "MaxCount") continue;
            if (effect->ResultType != "Inc" && effect->ResultType != "Add") continue;
            applications.push_back({effect, item->Count.Value()});
        }
    }

    // Without a depot the method leaves before any maximum is corrected.
    if (!hasDepot) {
        engine::Debug::LogWarning("NO DEPOT");
        return;
    }

    for (const RawItem& raw : rawItems) {
        float expected = raw.Row->MaxCountAtStart;
        std::vector<EffectApplication> own;
        for (const EffectApplication& application : applications)
            if (application.effect->TargetId == raw.Row->Id) own.push_back(application);
        // "Add" sorts before "Inc", so fixed amounts go in before percentages; the stable sort
        // keeps the gathered order within each type.
        std::stable_sort(own.begin(), own.end(), [](const EffectApplication& a, const EffectApplication& b) {
            return a.effect->ResultType < b.effect->ResultType;
        });
        for (const EffectApplication& application : own) {
            const float amount = application.effect->TargetAmount;
            // From 100, an Add of 50 owned twice gives 200, and an Inc of 10 owned three times
            // then adds 30 percent, making 260. In the other order it would be 230. Each further
            // Inc works on the raised value.
            if (application.effect->ResultType == "Add")
                expected += application.count * amount;
            else
                expected += expected * application.count * amount * 0.01f;
        }
        InventoryItem& item = *raw.Item;
        const float clean = item.CleanCount();
        // The tolerance keeps float rounding from being taken for a difference.
        if (std::fabs(clean - expected) <= 0.001f) continue;

        std::string message = fmt::format("ITEM_WITH_RAW_RES: {}\n  RAW_RES: {}", item.ToString(), raw.Row->ToString());
        for (const EffectApplication& application : own)
            message += fmt::format("\n    EFFECT: {}, applyCount={}", application.effect->ToString(),
                                   engine::text::ToString(application.count));
        message += fmt::format("\n      CleanCount correction: item={}, newCleanCount={}", item.Id,
                               engine::text::ToString(expected));
        engine::Debug::LogWarning(message);
        item.SetCleanCount(expected);
        // A corrected row loses the storage and depot multipliers in its MaxCount until they are
        // applied again; rows that passed the check keep theirs.
        item.MaxCount = item.CleanCount();
    }
}
