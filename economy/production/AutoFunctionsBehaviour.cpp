/*
 * Runs production on each timer tick. CalcEffectResults folds the collected modification rows into
 * one set of rates, UpdateInventory turns those into stock changes, and the last two steps switch
 * off rows that ran out of inputs and switch jobs back on. The steps share per-row slots that
 * mirror the inventory's buffer and are rebuilt when its version changes. The calculation must
 * come first, since the stock update and the switching-off read what it leaves behind.
 */
#include "economy/production/AutoFunctionsBehaviour.h"

#include <cmath>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "framework/effects/EffectsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/time/TimerEventArgs.h"

namespace {

constexpr std::string_view militaryGettedType = "MilitaryGetted";
constexpr std::string_view jobsGettedType = "JobsGetted";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// Closes the tick's batch also when a step throws, so the inventory does not
// stay silent for the rest of the session.
class Batch {
public:
    // Opened before the first inventory write of the tick and closed by the destructor when the
    // scope ends.
    Batch() { bridge().BeginUpdate(); }
    ~Batch() {
        if (std::uncaught_exceptions() == 0) {
            bridge().EndUpdate();
            return;
        }
        // During unwinding a second exception leaving this destructor would end the program, so it
        // is logged here instead.
        try {
            bridge().EndUpdate();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Production tick: closing the batch failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Production tick: closing the batch failed");
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

const Modification* asModification(const std::shared_ptr<KeeperItem>& row) {
    // A null pointer and a row of another type both give null.
    return dynamic_cast<const Modification*>(row.get());
}

// Marks the end of a chain and a slot without results, since 0 is a valid index.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// Merges results into a set as EffectResults::AddEffectResult does, but finds
// the result of a (target, attribute) pair through an index instead of a walk
// over the whole set, so a tick stays linear in the rows it folds.
class IndexedSet {
public:
    // The set must be empty at this point: results already in it would not be in the index and
    // would never be merged into.
    explicit IndexedSet(EffectResults& set) : set(set) {}

    // Results with the same target form a chain through next. With gold/Count at 0, wood/Count at
    // 1 and gold/MaxCount at 2, the map holds gold at 0 and next[0] is 2, so a further
    // gold/MaxCount is merged into entry 2.
    void Add(const EffectResult& result) {
        const auto first = firstOfTarget.find(result.TargetId);
        std::size_t last = none;
        if (first != firstOfTarget.end()) {
            for (std::size_t i = first->second; i != none; i = next[i]) {
                if (set.Results[i]->Attribute == result.Attribute) {
                    set.Results[i]->AddEffectResult(result);
                    return;
                }
                last = i;
            }
        }
        // Stored as a copy, because later merges change it and the slot's own results are still
        // needed for switching rows off.
        set.Results.push_back(std::make_shared<EffectResult>(result));
        const std::size_t added = set.Results.size() - 1;
        next.push_back(none);
        if (last == none)
            firstOfTarget.emplace(set.Results[added]->TargetId, added);
        else
            next[last] = added;
    }

private:
    EffectResults& set;
    // Keys view the TargetId of the set's own results, which never move.
    std::unordered_map<std::string_view, std::size_t> firstOfTarget;
    // Runs parallel to the set's results, with one entry for each, so both must grow together.
    std::vector<std::size_t> next;
};

}  // namespace

AutoFunctionsBehaviour::AutoFunctionsBehaviour() = default;

AutoFunctionsBehaviour::~AutoFunctionsBehaviour() { unhook(); }

void AutoFunctionsBehaviour::Init() {
    // Without a timer nothing is marked as initialized, so a later call can still succeed.
    if (Timer* timer = Timer::Instance()) Init(*timer);
}

void AutoFunctionsBehaviour::Init(Timer& timer) {
    // A second call is ignored even with another timer, which prevents double subscriptions and so
    // double production.
    if (initialized) return;
    initialized = true;
    hookedTimer = &timer;
    // The callbacks capture this object, so they have to be removed before it is destroyed.
    tickHandle =
        timer.SubscribeForEvent(TimerEventType::Tick, [this](const TimerEventArgs& args) { RawResourcesAddingTimer(args); });
    firstLaunchHandle =
        timer.SubscribeForEvent(TimerEventType::FirstLaunch, [this](const TimerEventArgs& args) { AddFirstResources(args); });
    bridge().SetProduction(this);
    boundToBridge = true;
}

void AutoFunctionsBehaviour::OnDestroy() {
    unhook();
    TesselSingleton::OnDestroy();
}

// Called from both OnDestroy and the destructor. The first run clears the timer, the handles and
// the flag, so the second has nothing left to undo.
void AutoFunctionsBehaviour::unhook() {
    if (Timer* timer = hookedTimer.Get()) {
        timer->UnSubscribeFromEvent(TimerEventType::Tick, tickHandle);
        timer->UnSubscribeFromEvent(TimerEventType::FirstLaunch, firstLaunchHandle);
    }
    hookedTimer.Reset();
    tickHandle = firstLaunchHandle = TimerEvent::NoHandle;
    // The instance is checked first, as the inventory may be gone already at shutdown.
    if (boundToBridge && InventoryBridge::HasInstance()) bridge().SetProduction(nullptr);
    boundToBridge = false;
}

void AutoFunctionsBehaviour::RawResourcesAddingTimer(const TimerEventArgs& args) {
    // Stays outside the batch because it only reads the inventory.
    CalcEffectResults(args.DeltaTime);
    Batch batch;
    UpdateInventory(args.DeltaTime * TickFactor);
    // Follows the stock update, so rows are judged by what this tick left in stock.
    UpdateDeactivation();
    CheckCitizensActivation();
}

void AutoFunctionsBehaviour::followBuffer() {
    const uint64_t version = bridge().GetCollectedModificatorsVersion();
    // While the version is unchanged, the slots keep their row casts and cached effects from tick
    // to tick.
    if (stepSlotsBuilt && version == stepSlotsVersion) return;
    const auto& buffer = bridge().GetCollectedModificators();
    stepSlots.resize(buffer.size());
    firstSlotOfId.clear();
    // The keys view row ids, which stay alive because each slot holds its row.
    std::unordered_map<std::string_view, std::size_t> lastOfId;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        StepSlot& slot = stepSlots[i];
        slot.RowItem = buffer[i].Modification;
        slot.Row = asModification(slot.RowItem);
        slot.HasResults = false;
        slot.FirstOfSameId = i;
        slot.NextOfSameId = none;
        if (!slot.Row) continue;
        // emplace keeps an existing entry, so each slot gets the index of the first one with its
        // id. For ids a, b, a the third slot has first index 0.
        slot.FirstOfSameId = firstSlotOfId.emplace(slot.Row->Id, i).first->second;
        const auto [previous, isFirst] = lastOfId.emplace(slot.Row->Id, i);
        if (!isFirst) {
            // Links the previous slot of this id to the current one, which then becomes the end of
            // the chain.
            stepSlots[previous->second].NextOfSameId = i;
            previous->second = i;
        }
    }
    stepSlotsVersion = version;
    stepSlotsBuilt = true;
}

void AutoFunctionsBehaviour::resolveResultsOfId() {
    // Backwards, so each slot sees what the later ones of its id settled.
    for (std::size_t i = stepSlots.size(); i-- > 0;) {
        StepSlot& slot = stepSlots[i];
        const std::size_t later = slot.NextOfSameId == none ? none : stepSlots[slot.NextOfSameId].ResultsOfId;
        // The last slot with results wins for the whole id. With slots 0, 2 and 5 sharing an id
        // and results only in 0 and 2, slot 5 gets none, and slots 2 and 0 both get 2.
        slot.ResultsOfId = later != none ? later : slot.HasResults ? i : none;
    }
}

const EffectResults* AutoFunctionsBehaviour::storedResults(std::size_t i, const KeeperItem* rowItem,
                                                           const Modification& row) const {
    std::size_t slot = none;
    // The index is trusted only while the buffer version matches and the slot holds the very same
    // row.
    if (bridge().GetCollectedModificatorsVersion() == stepSlotsVersion && i < stepSlots.size() &&
        stepSlots[i].RowItem.get() == rowItem) {
        // Read through the first slot of the id, since only that one has seen all the later ones.
        slot = stepSlots[stepSlots[i].FirstOfSameId].ResultsOfId;
    } else if (const auto first = firstSlotOfId.find(row.Id); first != firstSlotOfId.end()) {
        // A switch rebuilt the buffer: the row is found by its id.
        slot = stepSlots[first->second].ResultsOfId;
    }
    return slot == none ? nullptr : &stepSlots[slot].Results;
}

void AutoFunctionsBehaviour::CalcEffectResults(float /*deltaTime*/) {
    EffectResults production;
    EffectResults consumption;
    IndexedSet producing(production);
    IndexedSet consuming(consumption);
    followBuffer();

    const auto& buffer = bridge().GetCollectedModificators();
    const EffectsKeeper& effects = EffectsKeeper::Instance();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        StepSlot& slot = stepSlots[i];
        // Cleared on each tick, so a row skipped below does not offer last tick's results.
        slot.HasResults = false;
        const Modification* row = slot.Row;
        const auto& item = buffer[i].Item;
        if (!row || !item || row->ActivationEffectId.empty()) continue;
        // The effect list is looked up again only when the table's revision or the row's effect id
        // has changed, as the kept pointer belongs to that revision.
        if (!slot.Effects || slot.EffectsVersion != effects.Revision() || slot.EffectsId != row->ActivationEffectId) {
            slot.Effects = &effects.GetAllById(row->ActivationEffectId);
            slot.EffectsId = row->ActivationEffectId;
            slot.EffectsVersion = effects.Revision();
        }
        const auto& rowEffects = *slot.Effects;
        if (rowEffects.empty()) continue;
        // What row->GetEffectResults() makes, without making it anew.
        slot.Results.SetEffects(rowEffects);
        // Scaled by the owned count before the split, so both sets add up totals and not single
        // units.
        slot.Results.Multiply(item->Count.Value());
        for (const auto& result : slot.Results.Results) {
            // Split by sign; an Add of 0 goes to the producing side.
            if (result->Add < 0)
                consuming.Add(*result);
            else
                producing.Add(*result);
        }
        slot.HasResults = true;
    }
    resolveResultsOfId();

    // The global factor is applied while the set holds production alone; consumption joins
    // afterwards and is not part of that step.
    production.IntegrateGlobal(bridge().GetCountOf(std::string(Constants::globalRes)));
    production.IntegrateConsumption(consumption);
    // Kept for the stock update and for later time-to-full queries.
    _lastStepResults = std::move(production);
    hasStepped = true;
}

void AutoFunctionsBehaviour::UpdateInventory(float deltaTime) {
    const ResourcesKeeper& resources = ResourcesKeeper::Instance();
    for (const auto& result : _lastStepResults.Results) {
        const std::string& target = result->TargetId;
        // Targets that are not in the resource table are left alone by the tick.
        if (!resources.GetById(target)) continue;
        const float amount = result->CalculateAddResult();
        // The global resource only feeds the factor used in the calculation, so its own stock is
        // not increased here.
        if (target != Constants::globalRes) bridge().AddToInventory(target, amount * deltaTime, nullptr);
        const float count = bridge().GetCountOf(target);
        // Lifts an overdrawn stock back to zero: 5 in stock less 8 consumed gives -3, and adding 3
        // makes 0.
        if (count < 0) bridge().AddToInventory(target, -count, nullptr);
    }
}

void AutoFunctionsBehaviour::UpdateDeactivation() {
    // By index over the live buffer: a switch rebuilds it, and the walk goes on
    // at the same index of the rebuilt one.
    const auto& buffer = bridge().GetCollectedModificators();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Held by a pointer of its own, because switching the row off rebuilds the buffer while
        // its id is still in use.
        const std::shared_ptr<KeeperItem> rowItem = buffer[i].Modification;
        const Modification* row = i < stepSlots.size() && stepSlots[i].RowItem == rowItem ? stepSlots[i].Row
                                                                                          : asModification(rowItem);
        // Rows of this type keep running even when their inputs are gone.
        if (!row || row->ModificationType == militaryGettedType) continue;
        const EffectResults* stored = storedResults(i, rowItem.get(), *row);
        if (!stored) continue;
        for (const auto& result : stored->Results) {
            // One consumed target at 0 or below is enough to switch the row off.
            if (result->Add >= 0 || bridge().GetCountOf(result->TargetId) > 0) continue;
            bridge().SetActive(row->Id, false);
            break;
        }
    }
}

void AutoFunctionsBehaviour::CheckCitizensActivation() {
    const ModificationsKeeper& modifications = ModificationsKeeper::Instance();
    // The job list is read again only after the modification table's revision changes.
    if (!jobsRead || jobsVersion != modifications.Revision()) {
        jobs = modifications.GetByModificationType(std::string(jobsGettedType));
        jobsVersion = modifications.Revision();
        jobsRead = true;
    }
    for (const auto& row : jobs) {
        const float owned = bridge().GetCountOf(row->Id);
        if (!(owned > 0)) continue;
        // Only a real off-to-on change: a job that is on already would get its
        // on-effects granted again on every tick.
        if (bridge().IsActive(row->Id)) continue;
        const std::shared_ptr<EffectResults> results = row->GetEffectResults();
        if (!results) continue;
        bool hasConsumption = false;
        bool inputsAvailable = true;
        // Checks every consumed input against the stock, and stops at the first one that falls
        // short.
        for (const auto& result : results->Results) {
            if (!result->isConsumption()) continue;
            hasConsumption = true;
            // The stock must be strictly above the need: 4 jobs that each use 0.5 need more than
            // 2, so exactly 2 is too little.
            const float stock = bridge().GetCountOf(result->TargetId);
            // One second of full consumption must be there.
            if (!(stock > 0) || !(stock > std::fabs(owned * result->Add))) {
                inputsAvailable = false;
                break;
            }
        }
        // A job that consumes nothing is never switched on here.
        if (hasConsumption && inputsAvailable) bridge().SetActive(row->Id, true);
    }
}

// Adds to the stock and does not set it, so it must run once per profile; a second run would grant
// the starting amounts again.
void AutoFunctionsBehaviour::AddFirstResources(const TimerEventArgs& /*args*/) {
    engine::Debug::Log("AddFirstResources");
    for (const auto& resource : ResourcesKeeper::Instance().GetAllItems())
        if (resource && resource->CountAtStart != 0) bridge().AddToInventory(resource->Id, resource->CountAtStart, nullptr);
}

// The description text serves as the category here, so changing "Raw" in the data changes the
// result. Resources without a limit above 0 are left out.
std::vector<std::shared_ptr<Resource>> AutoFunctionsBehaviour::GetAvailableRawResources() const {
    std::vector<std::shared_ptr<Resource>> available;
    for (const auto& resource : ResourcesKeeper::Instance())
        if (resource && resource->DebugDescription == "Raw" && bridge().GetMaxCountOf(resource->Id) > 0)
            available.push_back(resource);
    return available;
}

// Gives the time until the slowest raw resource is full, based on the last tick's rates, and 0
// before the first tick.
int64_t AutoFunctionsBehaviour::CountTimeToFullRawResources() const {
    if (!hasStepped) return 0;
    float longest = 0;
    for (const auto& resource : GetAvailableRawResources()) {
        float rate = 0;
        for (const auto& result : _lastStepResults.Results)
            if (result->TargetId == resource->Id) rate += result->CalculateAddResult();
        // Stocks that stand still or shrink never fill up, and skipping them also avoids dividing
        // by zero.
        if (!(rate > 0)) continue;
        // With a limit of 100, a stock of 40 and a rate of 2, the result is 30.
        const float time = (bridge().GetMaxCountOf(resource->Id) - bridge().GetCountOf(resource->Id)) / rate;
        if (time > longest) longest = time;
    }
    // The fraction is cut off, so 30.7 is returned as 30.
    return static_cast<int64_t>(longest);
}

bool AutoFunctionsBehaviour::IsThatBoostActivated(const Modification& row) {
    // Rows of other types are never reported as active, whatever their count.
    if (row.ModificationType != "BoostTab_boost" && row.ModificationType != "Chest_boost") return false;
    return bridge().GetCountOf(row.Id) > 1;
}
