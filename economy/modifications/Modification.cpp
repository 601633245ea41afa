/*
 * Tests purchases and applies them: effect rows become EffectResults, are checked against the
 * enabling rules and the costs, and are then written to the inventory one result at a time. The
 * three-argument TryDoEffect does the work, and the forward and opposite entry points only fetch
 * results for it. Its order matters: first-purchase analytics read the counts before they change,
 * then the results are written, then events go out and a save is requested. On/off effects bypass
 * this path and write straight to the inventory. Boost timing is kept as dates on inventory items
 * and compared with a time the caller gives.
 */
#include "economy/modifications/Modification.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/modifications/IModificationServices.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/services/Cheats.h"
#include "framework/signals/EventController.h"

namespace {

// Compared with IsEnabledRuleId itself, so it stands where a rule id would.
constexpr std::string_view notShow = "NotShow";
constexpr std::string_view techType = "Tech";
constexpr std::string_view buildingType = "Building";
// Both markers are searched for anywhere inside an event name, so a name may carry more text
// around them.
constexpr std::string_view sendEventMarker = "SendEvent";
constexpr std::string_view ageUnlockMarker = "AgeUnlock";

// Matched as substrings of an item id, so "!boost_one_day" would count as a boost too.
constexpr std::string_view boostIds[] = {"!boost_one",        "!boost_two",        "!boost_three",
                                         "!boost_regular_x2", "!boost_regular_x5", "!boost_silver_x2",
                                         "!boost_silver_x5",  "!boost_gold_x10"};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

engine::DateTime now() { return engine::Time::Current().Now(); }

// A requirement has a positive need, so a negative one means none was tested.
constexpr EffectRequirement noRequirement{0, -1};

// An independent copy: merging into it must not reach the caller's results.
EffectResults copyOf(const EffectResults* results) {
    // Each result is cloned, not just its pointer, and null entries are dropped, so the loops over
    // the merged set can dereference without a test.
    EffectResults copy;
    if (!results) return copy;
    copy.Results.reserve(results->Results.size());
    for (const auto& result : results->Results)
        if (result) copy.Results.push_back(std::make_shared<EffectResult>(*result));
    return copy;
}

}  // namespace

bool Modification::CanActivate() {
    // The rule list is looked up once per object and kept. Only the list is cached: the rules are
    // evaluated again on each call.
    if (!activationRulesCached) {
        _cachedActivationRules = RulesKeeper::Instance().getRules(ActivationRuleId);
        activationRulesCached = true;
    }
    return RulesKeeper::CheckAllRules(_cachedActivationRules) && IsEnabledRuleId != notShow;
}

// True when the id has no rules, since the loop then finds nothing to fail. A null rule is passed
// over.
bool Modification::enablingRulesPass() const {
    // Each rule on its own: "Or" gets no special treatment here.
    for (const auto& rule : RulesKeeper::Instance().getRules(IsEnabledRuleId))
        if (rule && !rule->Try()) return false;
    return true;
}

bool Modification::CanUse(const EffectResults* results) {
    if (!results) return false;
    if (!enablingRulesPass()) return false;
    // Starts with a need of -1, so the test below can tell whether CanUse filled it in. Without
    // that, a purchase with no required count would overwrite the last quest progress with zeros.
    EffectRequirement requirement = noRequirement;
    const bool usable = EffectsKeeper::CanUse(results, &requirement);
    if (requirement.Need >= 0) {
        CurrentQuestEffectValue = requirement.Have;
        NeededQuestEffectValue = requirement.Need;
    }
    return usable;
}

bool Modification::CanUse() {
    // This overload passes the raw effect rows to the keeper, where the other passes results
    // already merged with additive parameters.
    const auto& effects = EffectsKeeper::Instance().GetAllById(ActivationEffectId);
    if (ActivationEffectId.empty() || effects.empty()) return false;
    if (!enablingRulesPass()) return false;
    EffectRequirement requirement = noRequirement;
    const bool usable = EffectsKeeper::CanUse(effects, &requirement);
    if (requirement.Need >= 0) {
        CurrentQuestEffectValue = requirement.Have;
        NeededQuestEffectValue = requirement.Need;
    }
    return usable;
}

// A row without activation effects gives null here and counts as a failed purchase.
bool Modification::TryDoEffect(bool isBonusCall) {
    const std::shared_ptr<EffectResults> results = GetEffectResults();
    if (!results) return false;
    return TryDoEffect(results.get(), EffectResults(), isBonusCall);
}

bool Modification::TryDoEffect(const EffectResults* results, const EffectResults& additiveParams, bool isBonusCall) {
    if (!results) return false;
    // All later steps read this copy, so the test, the analytics and the grants see the same
    // merged amounts.
    EffectResults merged = copyOf(results);
    merged.CombineEffectResults(additiveParams);

    // A result whose formula failed has no trustworthy amount, cheats or not.
    if (merged.Failed()) return false;
    // Free purchases skip the enabling rules as well as the costs, and leave the quest progress
    // values as they were.
    if (!Cheats::FreePurchases() && !CanUse(&merged)) return false;

    const bool isTech = ModificationType == techType;
    const bool isBuilding = ModificationType == buildingType;
    if (isTech || isBuilding) {
        // Must run before the results are applied: a count of 0 is what marks a first purchase,
        // and the grant below would change it.
        if (IModificationAnalytics* analytics = ModificationServices::Analytics()) {
            for (const auto& result : merged.Results) {
                // The count tested is that of the result's target, while the event sent carries
                // the Id of this row.
                if (bridge().GetCountOf(result->TargetId) != 0) continue;
                for (const std::string& name : result->TargetEvents) {
                    // One event goes out for each matching name, so two marked names on one result
                    // send two.
                    if (!contains(name, sendEventMarker)) continue;
                    if (isTech)
                        analytics->SendFirstTechEvent(Id);
                    else
                        analytics->SendFirstBuildEvent(Id);
                }
            }
        }
    }

    for (const auto& result : merged.Results) {
        // The item is created with a count of 0 first, so that AddResult can find it and recognise
        // a boost bought for the first time.
        if (!bridge().GetById(result->TargetId)) {
            bridge().AddToInventory(result->TargetId, 0, nullptr);
            // Happens only while "FREE" has no inventory item, so later grants of it do not add
            // this extra unit.
            if (result->TargetId == "FREE") bridge().AddToInventory(std::string(Constants::diamondRes), 1, nullptr);
        }
        AddResult(*result, isBonusCall);
    }

    // A separate loop, so listeners run once every result is in the inventory and do not see half
    // a purchase.
    for (const auto& result : merged.Results) {
        for (const std::string& name : result->TargetEvents) {
            // For a technology such a name is never posted as an event, even when no ages service
            // is bound.
            if (isTech && contains(name, ageUnlockMarker)) {
                if (IModificationAges* ages = ModificationServices::Ages()) ages->SetDeferredTechAgeUnlock();
                continue;
            }
            EventController::Instance().PostEvent(name);
        }
    }

    if (IModificationSaveRequests* saves = ModificationServices::SaveRequests()) saves->FireSaveRequest();
    // An empty result set that passes the test still requests a save, but reports false.
    return merged.Count() > 0;
}

bool Modification::TryDoOppositeEffect() {
    // Never null, unlike the forward results: a row without a deactivation effect gives an empty
    // set.
    const std::shared_ptr<EffectResults> results = GetOppositeEffectResults();
    return TryDoEffect(results.get(), EffectResults(), false);
}

// No purchase test, events or save request here. With 3 owned and an Add of 2, the target gains 6.
void Modification::TryDoActiveEffect(bool isActive) {
    const std::string& effectId = isActive ? OnEffectId : OffEffectId;
    if (effectId.empty()) return;
    const auto& effects = EffectsKeeper::Instance().GetAllById(effectId);
    if (effects.empty()) return;
    const EffectResults results(effects);
    // Read once before the loop, so an effect that changes this row's own count does not alter the
    // factor for the results after it.
    const float owned = bridge().GetCountOf(Id);
    for (const auto& result : results.Results)
        if (!result->Failed()) bridge().AddToInventory(result->TargetId, owned * result->Add, nullptr);
}

// Applies one result without checking that it is affordable, so callers must have done the
// purchase test. TryDoEffect also makes sure that the target item exists.
void Modification::AddResult(const EffectResult& result, bool isBonusCall) {
    EffectHelper::GrantInstantBoosts(result);

    float amount = result.CalculateAddResult();
    // Rounds down, so a bonus of 2.7 gives 2. Other resources keep their fraction.
    if (isBonusCall && result.TargetId == Constants::legacyRes) amount = std::floor(amount);
    // Only costs are dropped: positive amounts are still granted under free purchases.
    if (amount < 0 && Cheats::FreePurchases()) amount = 0;

    // A boost is held as a single item with a timer, so it must leave here before the count is
    // added to below.
    if (const std::shared_ptr<InventoryItem> item = bridge().GetById(result.TargetId); item && IsThisABoost(*item)) {
        UpdateBoostTimer(*item, result);
        return;
    }

    if (result.TargetId == Constants::StorageBonus) bridge().CheckStorageBonuses(result.Add);

    // Only these two attributes change a number here; a result with another attribute writes no
    // count or limit.
    if (result.Attribute == Constants::Count) {
        bridge().AddToInventory(result.TargetId, amount,
                                result.ExpirationDates.empty() ? nullptr : &result.ExpirationDates);
    } else if (result.Attribute == Constants::MaxCount) {
        // Mul is looked at only when Add is not positive, so a result with Add 50 and Mul 2 takes
        // the additive branch alone.
        if (result.Add > 0)
            bridge().DefaultAddMaxCount(result.TargetId, amount, false);
        else if (result.Mul() > 0)
            bridge().DefaultAddMaxCount(result.TargetId, result.CalculateMulResult(), false);
    }

    // Comes last, after the depot's own count has been changed above.
    if (result.TargetId == "!depot") bridge().AddDepotBonus();
}

std::shared_ptr<EffectResults> Modification::GetEffectResults() const {
    if (ActivationEffectId.empty()) return nullptr;
    const auto& effects = EffectsKeeper::Instance().GetAllById(ActivationEffectId);
    if (effects.empty()) return nullptr;
    // Built anew on each call, so the caller may change the results without touching the effect
    // table.
    return std::make_shared<EffectResults>(effects);
}

std::shared_ptr<EffectResults> Modification::GetOppositeEffectResults() const {
    if (DeactivationEffectId.empty()) return std::make_shared<EffectResults>();
    return std::make_shared<EffectResults>(EffectsKeeper::Instance().GetAllById(DeactivationEffectId));
}

std::shared_ptr<Effect> Modification::GetEffectResult(const std::string& id) {
    return EffectsKeeper::Instance().GetById(id);
}

// Looks up a single rule by id, while CanActivate evaluates the whole group that getRules returns.
std::shared_ptr<Rule> Modification::GetActivationRule() const {
    return ActivationRuleId.empty() ? nullptr : RulesKeeper::Instance().GetById(ActivationRuleId);
}

std::shared_ptr<Rule> Modification::GetEnableRule() const {
    return IsEnabledRuleId.empty() ? nullptr : RulesKeeper::Instance().GetById(IsEnabledRuleId);
}

// A missing id and an id without a rule both pass, whereas the timed tests below return false in
// those cases.
bool Modification::CheckActivationRule() const {
    if (ActivationRuleId.empty()) return true;
    const std::shared_ptr<Rule> rule = GetActivationRule();
    return !rule || rule->Try();
}

bool Modification::TryActivatedWhen(const TimerEventArgs& args) const {
    const std::shared_ptr<Rule> rule = GetActivationRule();
    return rule && rule->TryRuleWhen(args);
}

bool Modification::TryEnabledWhen(const TimerEventArgs& args) const {
    const std::shared_ptr<Rule> rule = GetEnableRule();
    return rule && rule->TryRuleWhen(args);
}

engine::DateTime Modification::BoostStartDate() const {
    const std::shared_ptr<InventoryItem> item = bridge().GetById("!" + Id);
    if (!item) return now();
    // An item never boosted reads as started at the minimum date, so the elapsed time is huge and
    // the boost counts as over.
    return item->BoostStartDate.value_or(engine::DateTime::MinValue());
}

engine::DateTime Modification::BoostAvailableDate() const {
    const std::shared_ptr<InventoryItem> item = bridge().GetById("!" + Id);
    if (!item) return now();
    return item->BoostAvailableDate.value_or(engine::DateTime::MinValue());
}

void Modification::ActivateBoost() {
    const std::shared_ptr<InventoryItem> item = bridge().GetById("!" + Id);
    engine::Debug::Log("ACTIVATE BOOSTS   res   " + (item ? item->ToString() : std::string("null")));
    // Calling this during a running boost restarts the full duration and does not add to it.
    if (item) item->BoostStartDate = now();
}

void Modification::SetBoostAvailable() {
    if (const std::shared_ptr<InventoryItem> item = bridge().GetById(Id)) item->BoostAvailableDate = now();
}

// No boost works while the library item is missing or at 0. The "!" item is preferred over the
// plain one, and the count of the item returned is not checked.
std::shared_ptr<InventoryItem> Modification::boostItem() const {
    const std::shared_ptr<InventoryItem> library = bridge().GetById(std::string(Constants::libraryRes));
    if (!library || library->Count == 0.0f) return nullptr;
    if (std::shared_ptr<InventoryItem> owned = bridge().GetById("!" + Id)) return owned;
    return bridge().GetById(Id);
}

bool Modification::IsBoostActive(engine::DateTime at) const {
    if (!boostItem()) return false;
    // The end is exclusive: with 120 seconds, a boost started at 12:00:00 is active at 12:01:59
    // and over at 12:02:00.
    return (at - BoostStartDate()).TotalSeconds() < BoostDurationSeconds;
}

bool Modification::IsBoostAvailable(engine::DateTime at) const {
    if (!boostItem()) return false;
    // The offer lasts while fewer than 25 seconds have passed, and is hidden while a boost is
    // running.
    return (at - BoostAvailableDate()).TotalSeconds() < BoostAvailableSeconds && !IsBoostActive(at);
}

// Runs the normal purchase test and grant on the row. An unknown id does nothing, and the outcome
// is not reported to the caller.
void Modification::AcceptTempProdBoost(const std::string& id) {
    if (const std::shared_ptr<Modification> row = ModificationsKeeper::Instance().GetById(id)) row->TryDoEffect(false);
}

bool Modification::IsThisABoost(const InventoryItem& item) {
    for (std::string_view boost : boostIds)
        if (contains(item.Id, boost)) return true;
    return false;
}

void Modification::UpdateBoostTimer(InventoryItem& item, const EffectResult& result) {
    // Fixed at 1, so repeated grants lengthen the time and do not pile up copies.
    item.Count = 1.0f;
    if (result.ExpirationDates.empty()) return;
    if (item.ExpirationDates.empty()) {
        item.ExpirationDates = result.ExpirationDates;
        return;
    }
    // The new grant's length extends the running boost.
    item.ExpirationDates.front() = item.ExpirationDates.front() + (result.ExpirationDates.front() - now());
}

// A full member copy: quest progress and the cached rule list go along, and the rule objects are
// shared with the source.
std::unique_ptr<KeeperItem> Modification::Clone() const { return std::make_unique<Modification>(*this); }

// A data field added to the class must be listed here too, or the type builder does not learn of
// it.
void Modification::Describe(engine::reflect::TypeBuilder<Modification>& type) {
    // The quest values and the cached rules are run-time state, not data.
    type.Base<KeeperItem>()
        .Field("DebugDescription", &Modification::DebugDescription)
        .Field("ModificationType", &Modification::ModificationType)
        .Field("IsEnabledRuleId", &Modification::IsEnabledRuleId)
        .Field("ActivationRuleId", &Modification::ActivationRuleId)
        .Field("ActivationEffectId", &Modification::ActivationEffectId)
        .Field("OnEffectId", &Modification::OnEffectId)
        .Field("OffEffectId", &Modification::OffEffectId)
        .Field("DeactivationEffectId", &Modification::DeactivationEffectId)
        .Field("SortOrder", &Modification::SortOrder)
        .Field("IconId", &Modification::IconId)
        .Field("NameLocId", &Modification::NameLocId)
        .Field("DescriptionLocId", &Modification::DescriptionLocId)
        .Field("ForceShowEffects", &Modification::ForceShowEffects)
        .Field("ShowDescriptionRuleId", &Modification::ShowDescriptionRuleId)
        .Field("TechDescriptionLocId", &Modification::TechDescriptionLocId)
        .Field("TechBonusLocId", &Modification::TechBonusLocId)
        .Field("TechUnlockedType", &Modification::TechUnlockedType)
        .Field("ShowAsNew", &Modification::ShowAsNew)
        .Field("IDForResourceBoost", &Modification::IDForResourceBoost);
}
