/*
 * Gives the combat tests a small world of their own: empty tables, a scripted random source,
 * counting fakes and a signal bus. The fixture's SetUp puts the addresses of its own members into
 * the services struct, and the combat code under test is constructed from that struct, so nothing
 * built from it may outlive the test. The Add helpers write rows into the singleton keepers, which
 * are emptied before and after each test. Tests then steer a battle through the random script and
 * read the results from the inventory, the fakes and the signal counters.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "combat/military/MilitaryKeepers.h"
#include "economy/heirlooms/HeirloomModel.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/modifications/ModificationTestSupport.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/services/ITutorial.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/util/RandomTool.h"

namespace combat_test {

// The engine source answering a script of values, then a constant. With the
// constant 0.5 every spread cancels out: damage is exactly the power.
class ScriptedRandom final : public engine::IRandomSource {
public:
    // Both Range overloads give the lower bound. They neither use up the script nor raise the draw
    // count, so only Value calls matter when a script is laid out.
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override {
        // Draws answered by the constant are counted too, so a test can compare the number before
        // and after a call to prove that nothing was rolled.
        ++draws;
        if (script.empty()) return value;
        // The value is copied out first because pop_front destroys the element.
        const float next = script.front();
        script.pop_front();
        return next;
    }
    // Ignored, so that reseeding cannot disturb the script.
    void Seed(uint32_t) override {}

    std::deque<float> script;
    float value = 0.5f;
    int draws = 0;
};

// One object stands behind both the Sounds and the Profile service. Expedition and ransom diamonds
// are summed apart, so a test can tell which of the two was reported.
class FakeCombatOutside final : public IBattleSounds, public ICombatProfile {
public:
    void PlayBattleWin() override { ++wins; }
    void AddHCExpedition(int diamonds) override { hcExpedition += diamonds; }
    void AddHCRansom(int diamonds) override { hcRansom += diamonds; }
    int wins = 0;
    int hcExpedition = 0;
    int hcRansom = 0;
};

// The same string serves as id and window name. Both are returned by reference and are valid only
// while the step lives.
class FakeStep final : public Services::ITutorialStep {
public:
    // Inside the parentheses id is the parameter and outside it is the member, so the argument is
    // moved into the field.
    explicit FakeStep(std::string id) : id(std::move(id)) {}
    const std::string& Id() const override { return id; }
    const std::string& WindowName() const override { return id; }
    std::string id;
};

// Only the active step matters here; the other calls do nothing and the observables are default
// ones.
class FakeTutorial final : public Services::ITutorial {
public:
    void Init() override {}
    void CheckTutorialStage() override {}
    void Update() override {}
    engine::Observable<const Services::ITutorialStep*> StepStarted() const override { return {}; }
    engine::Observable<const Services::ITutorialStep*> StageFinished() const override { return {}; }
    // Null until InTutorialStep sets a step, which stands for no tutorial running.
    const Services::ITutorialStep* ActiveStep() const override { return step.get(); }
    std::unique_ptr<FakeStep> step;
};

// Kept an aggregate so that tests can name just the fields that differ, as in {.Tag = "Ship"}.
// Designated initializers must follow the order of declaration, so reordering the fields breaks
// those calls.
struct UnitShape {
    std::string Tag = "Soldier";
    float Attack = 1;
    float Health = 1;
    float Armor = 0;
    std::string SpecialEffects{};
};

// Fresh tables and inventory, a scripted random source, a signal bus whose
// heirloom signal stores a named heirloom, and the outside fakes bound.
class CombatFixture : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        ResetCombat();
        // The engine is handed the address of a fixture member, so TearDown has to clear it before
        // that member is destroyed.
        engine::Random::SetCurrent(&random);
        RandomTool::Seed(11);
        bus.DeclareSignal<Signals::HeirloomSignals::GenerateHeirloom>();
        bus.DeclareSignal<Signals::ProgressSignals::SaveRequest>();
        // The counter is raised before it is used, so the first heirloom of a test is "Heirloom
        // 1", a name that tests compare against.
        heirloomSub = bus.Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([this] {
            auto model = std::make_shared<Models::HeirloomModel>();
            model->Name = "Heirloom " + std::to_string(++heirloomsMade);
            heirlooms.AddHeirloom(model);
        });
        saveSub = bus.Subscribe<Signals::ProgressSignals::SaveRequest>([this] { ++saves; });
        services.SignalBus = &bus;
        services.Heirlooms = &heirlooms;
        services.Sounds = &outside;
        services.Profile = &outside;
        services.Tutorial = &tutorial;
        // Registered up front so that tests can give and count these items without adding each
        // one.
        for (const char* id : {"coin", "diamond", "plank", "structure", "population", "ship", "!sailor", "attack",
                               "health", "armor", "healing", "!power", "!hp", "power", "shipstructure", "exprew",
                               "expansion", "territory", "!expeditions", "!expeditionsWithKnight",
                               "!heirloomResource", "!Carrying", "carying_expedition_power_bonus", "arrow", "wood"})
            AddResource(id);
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are detached before anything else is taken
        // down.
        heirloomSub.Unsubscribe();
        saveSub.Unsubscribe();
        engine::Random::SetCurrent(nullptr);
        ResetCombat();
        ModificationFixture::TearDown();
    }
    // Clears only the tables named here; resources and effects are not among them.
    static void ResetCombat() {
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        RewardsKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        LocalizationKeeper::ResetInstance();
    }

    // A unit kind counted by "!" + id.
    std::shared_ptr<MilitaryUnit> AddUnit(const std::string& id, UnitShape shape = {}) {
        auto row = std::make_shared<MilitaryUnit>();
        row->Id = id;
        row->Tag = shape.Tag;
        row->ResourceId = "!" + id;
        row->Attack = shape.Attack;
        row->Health = shape.Health;
        row->Armor = shape.Armor;
        row->SpecialEffects = shape.SpecialEffects;
        MilitaryKeeper::Instance().Add(row);
        // An item that is already registered keeps its name text, and a second unit with the same
        // id does not add it twice.
        if (!ResourcesKeeper::Instance().GetById(row->ResourceId)) AddResource(row->ResourceId)->NameLocId = id + "_loc";
        return row;
    }
    // The running number keeps row ids distinct even for equal bands, and it goes on counting when
    // a test resets the keeper halfway. The default reward "0" is a valid formula that adds
    // nothing.
    void AddBand(float minPower, float maxPower, const std::string& unitId, const std::string& count,
                 const std::string& reward = "0") {
        auto row = std::make_shared<BattleInfo>();
        row->Id = "band_" + std::to_string(++bands);
        row->MinPower = minPower;
        row->MaxPower = maxPower;
        row->UnitId = unitId;
        row->UnitCount = count;
        row->Reward = reward;
        BattleKeeper::Instance().Add(row);
    }
    // With the default chance of 1 the row is certain to pay, so a test needs no scripted draw for
    // it.
    void AddLoot(const std::string& tag, const std::string& resourceId, const std::string& formula,
                 float chance = 1) {
        auto row = std::make_shared<RewardItem>();
        row->Id = tag + "_" + std::to_string(++lootRows);
        row->Tag = tag;
        row->ResourceId = resourceId;
        row->AmountFormula = formula;
        row->Chance = chance;
        RewardsKeeper::Instance().Add(row);
    }
    void AddText(const std::string& id, const std::string& text) {
        auto row = std::make_shared<Localization>();
        row->Id = id;
        row->Language = "en";
        row->Text = text;
        LocalizationKeeper::Instance().Add(row);
    }
    // The step stays active until the test ends or another one replaces it.
    void InTutorialStep(const std::string& id) { tutorial.step = std::make_unique<FakeStep>(id); }

    ScriptedRandom random;
    engine::di::SignalBus bus;
    HeirloomRepository heirlooms;
    FakeCombatOutside outside;
    FakeTutorial tutorial;
    CombatServices services;
    // Declared after the bus, so both subscriptions are destroyed before it.
    engine::di::SignalSubscription heirloomSub;
    engine::di::SignalSubscription saveSub;
    int heirloomsMade = 0;
    int saves = 0;
    int bands = 0;
    int lootRows = 0;
};

}  // namespace combat_test
