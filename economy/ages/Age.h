#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/modifications/IModificationServices.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/signals/IEventSubscriber.h"
#include "framework/singletons/PlainSingleton.h"

class Modification;

// What an age change announces beyond the model: the age signal and the
// analytics event. Bound by the game; unbound, nothing is announced.
class IAgeReports {
public:
    virtual ~IAgeReports() = default;
    virtual void FireAgeUpdated() = 0;
    // A game-progress event, not sent at once.
    virtual void SendProgressEvent(const std::string& name) = 0;
};

// The kingdom's current age: the last "Age" row, in table order, whose
// activation rule passes. Checked again on "AgeUnlock" and "GameReset".
class Age : public PlainSingleton<Age>, public IEventSubscriber, public IModificationAges {
public:
    using AgeRow = std::shared_ptr<Modification>;

    explicit Age(Token);
    ~Age() override;

    // Raised when the age changes visibly and on a legacy reset.
    KeeperEvent<const AgeRow&> AgeChanged;

    bool DeferredTechAgeUnlock() const { return deferredTechAgeUnlock; }
    void SetDeferredTechAgeUnlock(bool value) { deferredTechAgeUnlock = value; }
    // IModificationAges: a technology opening an age waits for its popup.
    void SetDeferredTechAgeUnlock() override { deferredTechAgeUnlock = true; }

    const AgeRow& CurrentAge() const { return _currentAge; }

    // nullptr unbinds.
    void SetReports(IAgeReports* reports) { this->reports = reports; }

    // Once the game data and the profile are ready: the age of the profile is
    // taken over without reward or announcement.
    void Init();
    void OnEvent(const std::string& eventName) override;
    void CheckCurrentAge(bool isShowAgePlane);
    bool IsAgeWasShown(const Modification& age) const;
    // The legacy reset: back to the stone age, every age item at 0.
    void ResetAge();
    void RemoveAgesFromInventory();
    // The age the rules give, without any other effect.
    void SetupAgeFromServerData();
    void DebugInfo(const std::string& text) const;

    // The age the rules give now; null when none counts.
    AgeRow ChosenAge() const;
    // The reward row of an age.
    static std::string RewardId(const std::string& ageId) { return ageId + "_reward"; }
    // The inventory item that records the reward as paid on this continent
    // (not the reward row's own id: an item named like a row produces as one).
    static std::string RewardPaidId(const std::string& ageId) { return ageId + "_reward_paid"; }

private:
    void GrantReward(const Modification& age);

    std::vector<AgeRow> _ageModifications;
    AgeRow _currentAge;
    IAgeReports* reports = nullptr;
    bool deferredTechAgeUnlock = false;
    bool subscribed = false;
};
