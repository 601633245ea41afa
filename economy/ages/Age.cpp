/*
 * Tracks which age row applies and settles what a change brings. Init must run first, as it loads
 * the rows that ChosenAge searches. An "AgeUnlock" or "GameReset" event then leads to
 * CheckCurrentAge, which picks a row and, on a change, adds the age item, grants the reward,
 * reports and raises AgeChanged.
 */
#include "economy/ages/Age.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/EventController.h"

namespace {

constexpr const char* ageUnlockEvent = "AgeUnlock";
constexpr const char* gameResetEvent = "GameReset";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

void logError(const std::string& what) { engine::Debug::LogError("[Age] an AgeChanged listener failed: " + what); }

}  // namespace

Age::Age(Token) {}

Age::~Age() {
    if (subscribed && EventController::HasInstance()) EventController::Instance().Unsubscribe(*this);
}

void Age::DebugInfo(const std::string& text) const { engine::Debug::Log("[Age] -> " + text); }

Age::AgeRow Age::ChosenAge() const {
    AgeRow chosen;
    for (const AgeRow& row : _ageModifications) {
        if (!row) continue;
        // A row without a rule always counts; one whose rule id is unknown does not. The loop goes
        // on after a hit, since a later row replaces an earlier one.
        bool counts = row->ActivationRuleId.empty();
        if (!counts) {
            const std::shared_ptr<Rule> rule = RulesKeeper::Instance().GetById(row->ActivationRuleId);
            counts = rule && rule->Try();
        }
        if (counts) chosen = row;
    }
    return chosen;
}

void Age::Init() {
    // Init may run again: the flag prevents a second subscription, while the rows are still
    // reloaded.
    if (!subscribed) {
        EventController::Instance().Subscribe(ageUnlockEvent, *this);
        EventController::Instance().Subscribe(gameResetEvent, *this);
        subscribed = true;
    }
    _ageModifications = ModificationsKeeper::Instance().GetByModificationType(std::string(Constants::ageType));
    CheckCurrentAge(false);
    deferredTechAgeUnlock = false;
}

void Age::OnEvent(const std::string& eventName) {
    DebugInfo("OnEvent() -> " + eventName);
    if (eventName == ageUnlockEvent || eventName == gameResetEvent) CheckCurrentAge(true);
}

bool Age::IsAgeWasShown(const Modification& age) const {
    if (_currentAge) return true;
    // With no current age, more than one of the age's item in the inventory makes CheckCurrentAge
    // take the age over silently.
    return bridge().GetCountOf(age.Id) <= 1;
}

void Age::CheckCurrentAge(bool isShowAgePlane) {
    const AgeRow age = ChosenAge();
    if (age && IsAgeWasShown(*age) && age != _currentAge) {
        // Set before the grants, so a check that re-enters from them finds this age already
        // current.
        _currentAge = age;
        if (isShowAgePlane) {
            if (age->Id != Constants::AgricultureAge) bridge().AddToInventory(age->Id, 1, nullptr);
            if (age->Id != Constants::StoneAge && bridge().GetCountOf(std::string(Constants::restartRes)) < 1)
                GrantReward(*age);
            if (reports) {
                reports->FireAgeUpdated();
                reports->SendProgressEvent("new_age_" + age->Id);
            }
            AgeChanged.Invoke(logError, age);
        }
    }
    // Also reached when no age counts or the test above refused it; the current age then follows
    // the rules without an announcement.
    _currentAge = age;
}

void Age::GrantReward(const Modification& age) {
    const std::shared_ptr<Modification> reward = ModificationsKeeper::Instance().GetById(RewardId(age.Id));
    if (!reward) return;
    // A count the age rule reads may fall and rise again: the kingdom then
    // re-enters the age, but its reward is paid once per continent.
    const std::string paidId = RewardPaidId(age.Id);
    if (bridge().GetCountOf(paidId) >= 1) {
        DebugInfo("the reward of " + age.Id + " was already paid");
        return;
    }
    if (!reward->TryDoEffect(false)) return;
    // Marked only after the effect succeeded, so a failed reward can be tried on a later entry.
    bridge().AddToInventory(paidId, 1, nullptr);
}

void Age::ResetAge() {
    _currentAge.reset();
    for (const AgeRow& row : _ageModifications)
        if (row && row->Id == Constants::StoneAge) _currentAge = row;
    // Covers a reset before Init, when the row list is empty.
    if (!_currentAge) _currentAge = ModificationsKeeper::Instance().GetById(std::string(Constants::StoneAge));
    RemoveAgesFromInventory();
    AgeChanged.Invoke(logError, _currentAge);
}

void Age::RemoveAgesFromInventory() {
    for (const AgeRow& row : _ageModifications) {
        if (!row) continue;
        const float count = bridge().GetCountOf(row->Id);
        // Adding the negated count brings the item to 0: a count of 3 gets -3.
        if (count > 0) bridge().AddToInventory(row->Id, -count, nullptr);
        // A new continent pays its ages' rewards again.
        const std::string paidId = RewardPaidId(row->Id);
        const float paid = bridge().GetCountOf(paidId);
        if (paid > 0) bridge().AddToInventory(paidId, -paid, nullptr);
    }
}

void Age::SetupAgeFromServerData() { _currentAge = ChosenAge(); }
