/*
 * Passes reads and changes of the inventory on to the one InventoryKeeper and runs what must
 * follow an ordinary add: the knowledge total, the milestone reports, the quest button and the
 * diamond sound. The bridge holds no rows itself, only the summed leader bonuses and pointers to
 * later services, which are tested before use. Modification rows come from
 * InventoryModifications::Current(), which may be null; the methods that need the table then stop
 * early. OnInit binds the bridge for effects and formulas, and the destructor takes those bindings
 * back.
 */
#include "economy/inventory/InventoryBridge.h"

#include <algorithm>
#include <exception>

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryBridgeServices.h"
#include "engine/core/Debug.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/KeeperMathParser.h"

InventoryBridge::InventoryBridge(Token) {}

InventoryBridge::~InventoryBridge() {
    // Another inventory may have been bound since OnInit; that binding must survive, so it is
    // dropped only while it still points here.
    if (EffectInventory::Current() == this) EffectInventory::Bind(nullptr);
    // The parser keeps no getter for its binding: unbind unconditionally
    // rather than leave it pointing at a dead bridge.
    MathParserTK::KeeperMathParser::BindInventory(nullptr);
}

void InventoryBridge::OnInit() {
    EffectInventory::Bind(this);
    MathParserTK::KeeperMathParser::BindInventory(this);
}

float InventoryBridge::GetCountOf(const std::string& id) { return keeper().GetCountOf(id); }
float InventoryBridge::GetMaxCountOf(const std::string& id) const { return keeper().GetMaxCountOf(id); }
float InventoryBridge::GetClearMaxCountOf(const std::string& id) { return keeper().GetClearMaxCountOf(id); }
float InventoryBridge::GetCountOfByTag(const std::string& tag) const { return keeper().GetCountOfByTag(tag); }
InventoryBridge::ItemList InventoryBridge::GetAllByTag(const std::string& tag) const { return keeper().GetAllByTag(tag); }
InventoryBridge::ItemPtr InventoryBridge::GetById(const std::string& id) const { return keeper().GetById(id); }
InventoryKeeper::Iterator InventoryBridge::begin() const { return keeper().begin(); }
InventoryKeeper::Iterator InventoryBridge::end() const { return keeper().end(); }
bool InventoryBridge::IsActive(const std::string& id) const { return keeper().IsActive(id); }
bool InventoryBridge::isPresentAndActive(const std::string& id) const { return keeper().isPresentAndActive(id); }
const InventoryKeeper::CollectedModificators& InventoryBridge::GetCollectedModificators() const {
    return keeper().GetCollectedModificators();
}
uint64_t InventoryBridge::GetCollectedModificatorsVersion() const { return keeper().CollectedModificatorsVersion(); }
KeeperItemEvent& InventoryBridge::OnAddItem() { return keeper().OnAddItem; }
KeeperItemEvent& InventoryBridge::OnBoughtItem() { return keeper().OnBoughtItem; }
KeeperItemEvent& InventoryBridge::OnDeleteItem() { return keeper().OnDeleteItem; }
// A missing row counts as 0, so a fountain never added reads as not bought.
bool InventoryBridge::IsFountainBuy() const { return keeper().GetCountOf("!fountain") > 0; }

// The keeper changes the count first, because the milestone tests below read the count after the
// add. With a known resource at its maximum the side effects still run, although the count stays
// where it was.
void InventoryBridge::AddToInventory(const std::string& id, float count, const Dates* expirationDates) {
    keeper().Add(id, count, expirationDates);

    // Spending arrives as a negative add, and the total takes it as a positive amount: an add of
    // -30 records 30.
    if (id == "knowledge" && count < 0 && profile) profile->AddTotalKnowledgeSpent(-count);

    // Tested on every add to these ids, also when the count did not move.
    if (tracking) {
        // The milestone counts are matched exactly, so a single add that takes the libraries from
        // 4 to 6 reports nothing.
        if (id == "!house" && keeper().GetCountOf(id) == 1) {
            tracking->TrackFirstHouse();
        } else if (id == "!library") {
            const float libraries = keeper().GetCountOf(id);
            if (libraries == 1)
                tracking->TrackFirstLibrary();
            else if (libraries == 5)
                tracking->TrackFifthLibrary();
        }
    }

    // The callback is optional, and calling an empty std::function would throw, hence the test.
    if ((id == "!library" || id == "!castle") && PossibleQuestButtonChange) PossibleQuestButtonChange();

    if (id == "diamond" && sounds) sounds->PlayDiamondSound();
}

// The test is for the row, not for its count: a row that has dropped to 0 still blocks the add.
void InventoryBridge::AddToInventoryIfNotExist(const std::string& id, float count, const Dates* expirationDates) {
    if (keeper().GetById(id)) return;
    AddToInventory(id, count, expirationDates);
}

// Neither this nor the keeper stops at zero: taking 5 from a count of 3 leaves -2.
void InventoryBridge::Subtract(const std::string& id, float count) { keeper().Add(id, -count); }

void InventoryBridge::Remove(const std::string& id) {
    if (ItemPtr item = keeper().GetById(id)) keeper().Remove(item);
}

// The keeper is cleared before the event goes out, so listeners that read the inventory see it
// after the clearing. An exception reported by the event is logged.
void InventoryBridge::Clear() {
    keeper().Clear();
    clearInventoryKeepersEvent.Invoke(
        [](const std::string& what) { engine::Debug::LogError("clearInventoryKeepersEvent exception " + what); });
}

void InventoryBridge::DefaultAddMaxCount(const std::string& id, float count, bool /*bonus*/) {
    keeper().DefaultAddMaxCount(id, count);
}

void InventoryBridge::AddDepotBonus() { keeper().AcceptDepotBonus(); }
void InventoryBridge::AddDepotBonuses() { keeper().AcceptDepotBonuses(); }

// The value is a fraction on top of the present maximum, so 0.5 raises it by half. Zero and
// negative values are dropped here and never reach the keeper.
void InventoryBridge::CheckStorageBonuses(float value) {
    if (value > 0) keeper().AcceptStorageBonus(value);
}

void InventoryBridge::SetActive(const std::string& modificationId, bool active) {
    // A "!" anywhere in the id marks it as already in the owned form; otherwise one is put in
    // front, so "house" becomes "!house".
    const std::string id = modificationId.find('!') != std::string::npos ? modificationId : "!" + modificationId;
    // Only a real change applies effects: the production tick asks to switch
    // on every qualifying job four times a second, and re-applying the
    // on-effects each time would grant them over and over.
    if (keeper().IsActive(id) == active) return;
    try {
        // The state is switched before the effects run. If the table is not bound yet, or an
        // effect throws, an owned row keeps its new state, and asking for the same state again
        // returns at the check above.
        keeper().SetActive(id, active);
        IInventoryModifications* modifications = InventoryModifications::Current();
        if (!modifications) return;
        if (const std::shared_ptr<KeeperItem> row = modifications->FindModification(id))
            modifications->TryDoActiveEffect(*row, active);
    } catch (const std::exception& e) {
        // The exception ends here, so one failing effect does not stop the caller. The first line
        // names the modification and the wanted state, the second gives the cause.
        engine::Debug::LogError("Exception in activation: modificationId=" + modificationId +
                                ", active=" + engine::text::ToString(active));
        engine::Debug::LogError(e.what());
    }
}

void InventoryBridge::BeginUpdate() { keeper().BeginUpdate(); }
void InventoryBridge::EndUpdate() { keeper().EndUpdate(); }

void InventoryBridge::ValidateMaxCounts() {
    keeper().ValidateMaxCounts();
    // This runs even when the keeper's pass returned early for want of a depot. Only a negative
    // count is replaced: -1 becomes 200, while 0 stays 0.
    if (ItemPtr legacy = keeper().GetById("legacy"); legacy && legacy->Count < 0.0f) legacy->Count = 200.0f;
}

// A quest is recorded once the table says that its row can be used and its id is not yet in the
// profile's list. That list is what prevents a second report, so calling this repeatedly is
// harmless as long as recorded ids stay in it.
void InventoryBridge::CheckCompletedQuests() {
    IInventoryModifications* modifications = InventoryModifications::Current();
    if (!modifications || !profile || !profile->CompletedQuests()) return;
    for (const std::shared_ptr<KeeperItem>& quest : modifications->GetByModificationType("Quests")) {
        if (!quest || !modifications->CanUse(*quest)) continue;
        // Re-read each time: recording a quest appends to the list.
        const std::vector<std::string>* completed = profile->CompletedQuests();
        if (!completed) return;
        if (std::find(completed->begin(), completed->end(), quest->Id) != completed->end()) continue;
        profile->AddQuestCompleteEvent(quest->Id);
    }
}

// Adds the bonuses of one leader to the saved sums without changing the inventory. Calls
// accumulate: a TargetAmount of 10 with a multiplier of 0.5 adds 5, and a second such call makes
// it 10. Clear the dictionaries before working the sums out afresh.
void InventoryBridge::CheckLeaderMaxCountBonus(const std::string& modificationId, float multiplier) {
    IInventoryModifications* modifications = InventoryModifications::Current();
    if (!modifications) return;
    const std::shared_ptr<KeeperItem> row = modifications->FindModification(modificationId);
    if (!row || modifications->ModificationTypeOf(*row) != "Leader") return;
    const std::string effectId = modifications->ActivationEffectIdOf(*row);
    if (effectId.empty()) return;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(effectId)) {
        // The two tests are independent, so an effect that passes both is added to both
        // dictionaries. BonusToResource is text and must be exactly "TRUE".
        if (effect->BonusToResource == "TRUE") {
            engine::Debug::Log("[InventoryBridge] effect ID: " + effect->Id + ", ");
            SaveLeaderBonus(effect->TargetId, effect->TargetAmount * multiplier);
        }
        if (effect->TargetAttribute == "MaxCount") {
            engine::Debug::Log("[InventoryBridge] effect ID: " + effect->Id);
            SaveLeaderMaxCountBonus(effect->TargetId, effect->TargetAmount * multiplier);
        }
    }
}

// A target seen for the first time starts from 0, since operator[] creates its entry.
void InventoryBridge::SaveLeaderBonus(const std::string& targetId, float amount) {
    _leaderBonusesDictionary[targetId] += amount;
}

void InventoryBridge::SaveLeaderMaxCountBonus(const std::string& targetId, float amount) {
    _leaderMaxCountBonusesDictionary[targetId] += amount;
}

std::string InventoryBridge::SaveDataToJson() const { return keeper().SaveDataToJson(); }
std::string InventoryBridge::SaveDataToJson(const std::string& /*ignored*/) const { return SaveDataToJson(); }

// Tells a missing row (no value) from a row holding 0, which GetCountOf cannot do.
std::optional<float> InventoryBridge::FindCountOf(const std::string& id) {
    if (ItemPtr item = keeper().GetById(id)) return item->Count.Value();
    return std::nullopt;
}

// Effects add through the full version, so their changes bring the same side effects as any
// ordinary add. They carry no expiration dates.
void InventoryBridge::AddToInventory(const std::string& id, float amount) { AddToInventory(id, amount, nullptr); }

const EffectResults* InventoryBridge::LastProductionResults() {
    return production ? production->LastStepResults() : nullptr;
}
