/*
 * Checks heirlooms from the single model up to the game rules that act on them. The model tests
 * cover naming, power and upgrades; the fixture tests cover bonuses, the builder's weighted draws,
 * slots and the repository. The rule tests fire signals on a shared bus and then read the outcome
 * from resource counts, save requests, recorded slot signals and the fake event service. A bonus
 * follows the model's power while it is active, so most expected counts come straight from the
 * powers given. Rules have to be constructed and then initialised before a signal is fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "economy/heirlooms/HeirloomViewFactory.h"
#include "framework/session/ISessionEvents.h"
#include "framework/signals/HeirloomSignals.h"
#include "economy/heirlooms/HeirloomTestSupport.h"

namespace heirloom_test {
namespace {

using Data::HeirloomType;
using Models::HeirloomEffect;
using Models::HeirloomModel;

// Stands in for the session service. It keeps the GameProgress texts so that a test can compare
// them in order, and returns null from every call, so the rules under test have to manage without
// an event object.
class FakeEvents final : public Session::ISessionEvents {
public:
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& text) override {
        sent.push_back(text);
        return nullptr;
    }
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string&) override { return nullptr; }
    std::vector<std::string> sent;
};

// Powers multiply, so the default of 1 leaves a model's total as it was.
HeirloomEffect Effect(const std::string& name, HeirloomType type, float power = 1) {
    return HeirloomEffect(Part(name + "_id", name, type, power));
}

// Each part that shows is followed by a space, so finished names end in one. "of the" comes before
// the honorific in the case whose suffix is blank, and is absent where the suffix is "of Dawn".
// Parts named "Empty" add nothing to the name.
TEST(HeirloomModelTest, NamesFromTheirParts) {
    struct Case {
        std::vector<std::pair<HeirloomType, std::string>> parts;
        std::string name;
    };
    const Case cases[] = {
        {{{HeirloomType::Prefix, "Old"}, {HeirloomType::Name, "Sword"}, {HeirloomType::Suffix, ""},
          {HeirloomType::Honorific, "King"}},
         "Old Sword of the King "},
        {{{HeirloomType::Prefix, "Old"}, {HeirloomType::Suffix, "of Dawn"}, {HeirloomType::Honorific, "King"}},
         "Old of Dawn King "},
        {{{HeirloomType::Prefix, "Empty"}, {HeirloomType::Name, "Empty"}, {HeirloomType::Suffix, "Empty"},
          {HeirloomType::Honorific, "Empty"}},
         ""},
        {{{HeirloomType::Prefix, "Old"}, {HeirloomType::Prefix, "New"}}, "Old "},
    };
    for (const Case& c : cases) {
        HeirloomModel model;
        for (const auto& [type, name] : c.parts) model.AddEffect(type, Effect(name, type, 2));
        EXPECT_EQ(model.Name, c.name);
        // Every part multiplies, "Empty" ones too, but a repeated type is ignored.
        EXPECT_FLOAT_EQ(model.TotalPower, std::pow(2.0f, float(model.GetEffectQuantity())));
    }
}

TEST(HeirloomModelTest, IdIsThirtyTwoHexDigitsAndUnique) {
    HeirloomModel a;
    HeirloomModel b;
    EXPECT_EQ(a.Id.size(), 32u);
    EXPECT_EQ(a.Id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a.Id, b.Id);
}

// Both price and value climb by growing steps. The price goes from 5 by 7.5, 15, 22.5 and 30,
// ending at 80; the value goes from 10 by 6, 9, 12 and 15, ending at 52. Power grows by 5% each
// time, so 2 becomes about 2.431 after four upgrades. ModelUpgraded must fire once per upgrade.
TEST(HeirloomModelTest, UpgradesRaisePriceValueAndPower) {
    HeirloomModel model;
    model.TotalValue = 10;
    model.TotalPower = 2;
    int upgraded = 0;
    auto sub = model.ModelUpgraded.AsObservable().Subscribe([&](const engine::Unit&) { ++upgraded; });
    const float prices[] = {12.5f, 27.5f, 50, 80};
    const float values[] = {16, 25, 37, 52};
    for (int i = 0; i < 4; ++i) {
        model.UpgradeHeirloom();
        EXPECT_FLOAT_EQ(model.UpgradePrice, prices[i]);
        EXPECT_FLOAT_EQ(model.TotalValue, values[i]);
        EXPECT_FLOAT_EQ(model.Level, 2.0f + i);
    }
    EXPECT_NEAR(model.TotalPower, 2 * std::pow(1.05, 4), 1e-5);
    EXPECT_EQ(upgraded, 4);
}

TEST(HeirloomViewPartsTest, ParsesHtmlColours) {
    EXPECT_EQ(HeirloomViewParts::ParseHtmlColor("#FF0000"), engine::Color(1, 0, 0, 1));
    // In the short form each digit is doubled, so "0f08" reads as 00, ff, 00, 88, and hexadecimal
    // 88 is 136 of 255 for alpha. Without alpha digits the colour is opaque.
    EXPECT_EQ(HeirloomViewParts::ParseHtmlColor("#0f08"), engine::Color(0, 1, 0, 136 / 255.0f));
    EXPECT_EQ(HeirloomViewParts::ParseHtmlColor("blue"), engine::Color::Blue());
    // Covers an empty string, too few digits, digits that are not hexadecimal, a missing "#" and
    // seven digits. A bad colour gives no value at all rather than a default one.
    for (const char* bad : {"", "#12", "#GG0000", "FF0000", "#FF00001"})
        EXPECT_FALSE(HeirloomViewParts::ParseHtmlColor(bad).has_value()) << bad;
}

// The maximum is 100 without the bonus, so a power of 0.3 makes it 130. The upgrade has to replace
// the old factor rather than multiply on top of it: 100 * 1.315 is 131.5, whereas stacking would
// give about 171. Deactivating must undo the upgraded factor to land on 100 again.
TEST_F(HeirloomFixture, StorageBonusMultipliesMaximaAndUpgradeMovesIt) {
    Give("wood", 10);
    auto model = Stored("HeirloomStorageEffect", 0.3f);
    model->ActivateHeirloomBonus();
    EXPECT_TRUE(model->GetState());
    EXPECT_NEAR(Keeper().GetById("wood")->MaxCount.Value(), 130, 1e-3);
    model->TotalPower = 0.3f;  // as it stands; the upgrade takes it to 0.315
    model->UpgradeHeirloom();
    EXPECT_NEAR(Keeper().GetById("wood")->MaxCount.Value(), 131.5, 1e-3);
    model->DeactivateHeirloomBonus();
    EXPECT_NEAR(Keeper().GetById("wood")->MaxCount.Value(), 100, 1e-3);
    EXPECT_FALSE(model->GetState());
}

TEST_F(HeirloomFixture, ResourceAndMilitaryBonusesFollowThePower) {
    auto resource = Stored("HeirloomResourceEffect", 0.3f);
    auto military = Stored("HeirloomMilitaryEffect", 0.3f);
    resource->ActivateHeirloomBonus();
    military->ActivateHeirloomBonus();
    EXPECT_NEAR(CountOf("!global"), 30, 1e-4);
    EXPECT_NEAR(CountOf("!power"), 0.3, 1e-6);
    resource->UpgradeHeirloom();
    military->UpgradeHeirloom();
    EXPECT_NEAR(CountOf("!global"), 31.5, 1e-4);
    EXPECT_NEAR(CountOf("!power"), 0.315, 1e-6);
    resource->DeactivateHeirloomBonus();
    resource->DeactivateHeirloomBonus();  // the flag is clear: nothing more taken
    military->DeactivateHeirloomBonus();
    EXPECT_NEAR(CountOf("!global"), 0, 1e-4);
    EXPECT_NEAR(CountOf("!power"), 0, 1e-6);
}

TEST_F(HeirloomFixture, BuilderDrawsEachPartByWeightWithTheSeededSource) {
    std::map<std::string, int> prefixes;
    for (int i = 0; i < 400; ++i) {
        auto model = builder.Start().WithPrefix().WithName().WithSuffix().WithHonorific().Build();
        // The parts are dereferenced below, so a model without all four stops the test.
        ASSERT_EQ(model->GetEffectQuantity(), 4);
        // A type with one row always yields it.
        EXPECT_EQ(model->GetEffectByType(HeirloomType::Name)->Id, "name_a");
        EXPECT_EQ(model->BonusID, "HeirloomMilitaryEffect");
        ++prefixes[model->GetEffectByType(HeirloomType::Prefix)->Id];
    }
    // Weights 3 and 1.
    EXPECT_NEAR(prefixes["prefix_a"] / 400.0, 0.75, 0.07);
    EXPECT_GT(prefixes["prefix_b"], 0);
}

// Adds the four rules to the fixture, all on one bus, and records slot signals as "set:" or
// "remove:" plus the slot id, so that a test can check their order as well as their number.
class HeirloomRulesTest : public HeirloomFixture {
protected:
    // The base fixture is set up first because the rules are given its bus, repository, builder
    // and slots. Each rule receives these in Construct before Initialize starts it.
    void SetUp() override {
        HeirloomFixture::SetUp();
        generate.Construct(bus, repository, builder, events);
        upgrade.Construct(bus, repository, events);
        sell.Construct(bus, repository, slots, events);
        assign.Construct(bus, slots);
        generate.Initialize();
        upgrade.Initialize();
        sell.Initialize();
        assign.Initialize();
        slotSignals = bus.Subscribe<Signals::HeirloomSignals::SetHeirloomIntoSlot>(
            [this](const Signals::HeirloomSignals::SetHeirloomIntoSlot& s) { slotCalls.push_back("set:" + s.SlotId); });
        removeSignals = bus.Subscribe<Signals::HeirloomSignals::RemoveHeirloomFromSlot>(
            [this](const Signals::HeirloomSignals::RemoveHeirloomFromSlot& s) {
                slotCalls.push_back("remove:" + s.SlotId);
            });
    }
    // The reverse of SetUp: the recorders, which capture this, are unsubscribed and the rules
    // disposed before the base fixture they were built on is torn down.
    void TearDown() override {
        slotSignals.Unsubscribe();
        removeSignals.Unsubscribe();
        generate.Dispose();
        upgrade.Dispose();
        sell.Dispose();
        assign.Dispose();
        HeirloomFixture::TearDown();
    }
    // Relies on the rule doing its work inside Fire, so that the newest model is there on return.
    // If nothing were generated, this would hand back the previous model, which is why the test
    // below compares the second with the first.
    std::shared_ptr<HeirloomModel> Generate() {
        bus.Fire(Signals::HeirloomSignals::GenerateHeirloom{});
        return repository.GetLatestModel();
    }

    FakeEvents events;
    GenerateHeirloomGameRule generate;
    UpgradeHeirloomGameRule upgrade;
    SellHeirloomGameRule sell;
    AssignHeirloomGameRule assign;
    engine::di::SignalSubscription slotSignals;
    engine::di::SignalSubscription removeSignals;
    std::vector<std::string> slotCalls;
};

TEST_F(HeirloomRulesTest, FirstHeirloomUnlocksTabAndSlotOnce) {
    auto first = Generate();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(CountOf("!Heirloom_tab"), 1);
    EXPECT_FLOAT_EQ(CountOf("!heirloomslot1"), 1);
    // Taking the calls also clears the log, so the empty result after the second heirloom proves
    // that no further TabsUpdated was sent.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"event:TabsUpdated"}));
    const float parts = first->GetEffectByType(HeirloomType::Prefix)->Power;  // the others have power 1
    // The total is three times the product of the parts' powers. The prefix is drawn at random, so
    // its power is read from the model instead of being written here as a number.
    EXPECT_FLOAT_EQ(first->TotalPower, 3 * parts);
    EXPECT_FLOAT_EQ(first->Level, 1);
    EXPECT_FLOAT_EQ(first->UpgradePrice, 5);
    EXPECT_FALSE(first->GetState());
    EXPECT_EQ(serverSaveRequests, 1);

    auto second = Generate();
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(CountOf("!Heirloom_tab"), 1);
    EXPECT_FLOAT_EQ(CountOf("!heirloomslot1"), 1);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(events.sent, (std::vector<std::string>{"heirloom_generated", "heirloom_generated"}));
}

// The first upgrade costs 5. With 4.5 shards it is refused whole: level and shards stay as they
// were and no save is asked for. With 20 it goes through, leaving 15 and raising the next price to
// 12.5.
TEST_F(HeirloomRulesTest, UpgradePaysItsPriceOrRefusesWithNothingPaid) {
    auto model = Generate();
    Give("shard", 4.5f);
    bus.Fire(Signals::HeirloomSignals::UpgradeHeirloomRequest(model));
    EXPECT_FLOAT_EQ(model->Level, 1);
    EXPECT_FLOAT_EQ(CountOf("shard"), 4.5f);
    EXPECT_EQ(saveRequests, 0);

    Give("shard", 20);
    bus.Fire(Signals::HeirloomSignals::UpgradeHeirloomRequest(model));
    EXPECT_FLOAT_EQ(model->Level, 2);
    EXPECT_FLOAT_EQ(CountOf("shard"), 15);
    EXPECT_FLOAT_EQ(model->UpgradePrice, 12.5f);
    EXPECT_EQ(saveRequests, 1);
}

// Worn powers add up in "!power", which shows who is equipped: 1 with a alone, 3 once b joins with
// its 2, and 2 after a is taken off.
TEST_F(HeirloomRulesTest, EquipFillsTheFirstFreeUnlockedSlotAndRefusesTheRest) {
    Give("!heirloomslot1", 1);
    auto a = Stored("HeirloomMilitaryEffect", 1);
    auto b = Stored("HeirloomMilitaryEffect", 2);
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(a));
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(a));  // already worn: not a second slot
    EXPECT_FLOAT_EQ(CountOf("!power"), 1);
    // Slot 2 is locked: b stays unequipped, no bonus.
    EXPECT_FALSE(slots.IsThereAnyAvailableSlots());
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(b));
    EXPECT_FALSE(b->GetState());
    EXPECT_FLOAT_EQ(CountOf("!power"), 1);

    Give("!heirloomslot2", 1);
    EXPECT_EQ(slots.GetFreeSlotID(), "heirloomslot2");
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(b));
    EXPECT_FLOAT_EQ(CountOf("!power"), 3);
    EXPECT_EQ(slots.GetHeirloomModelFromSlot("heirloomslot2"), b);

    bus.Fire(Signals::HeirloomSignals::UnequipHeirloomRequest(a));
    EXPECT_FLOAT_EQ(CountOf("!power"), 2);
    EXPECT_TRUE(slots.IsSlotFree("heirloomslot1"));
    // The repeated request for a and the refused one for b left no entry, so a request that
    // changes nothing sends no slot signal either.
    EXPECT_EQ(slotCalls, (std::vector<std::string>{"set:heirloomslot1", "set:heirloomslot2", "remove:heirloomslot1"}));
}

TEST_F(HeirloomRulesTest, SaleTakesTheBonusBackPaysOnceAndFreesTheSlot) {
    Give("!heirloomslot1", 1);
    // The last argument is the sale value, which comes back as 12 shards. If the second request
    // were honoured, the count would be 24.
    auto worn = Stored("HeirloomMilitaryEffect", 1, 12);
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(worn));
    ASSERT_FLOAT_EQ(CountOf("!power"), 1);

    bus.Fire(Signals::HeirloomSignals::SellHeirloomRequest(worn));
    bus.Fire(Signals::HeirloomSignals::SellHeirloomRequest(worn));  // a second tap pays nothing
    EXPECT_FLOAT_EQ(CountOf("shard"), 12);
    EXPECT_FLOAT_EQ(CountOf("!power"), 0);
    EXPECT_FALSE(repository.GetHeirloomModelById(worn->Id));
    // The window clears the slot later; until then, and in what a save writes, it is free.
    EXPECT_TRUE(slots.IsSlotFree("heirloomslot1"));
    // Both slots are written even though the second was never unlocked; a free slot is saved with
    // an empty id.
    EXPECT_EQ(slots.GetSaveData(), (HeirloomSlotService::SlotMap{{"heirloomslot1", ""}, {"heirloomslot2", ""}}));
    auto next = Stored("HeirloomMilitaryEffect", 1);
    // Equipping at once shows that the slot can be used again without waiting for a signal that
    // clears it.
    bus.Fire(Signals::HeirloomSignals::EquipHeirloomRequest(next));
    EXPECT_TRUE(next->GetState());
}

// The id "gone" belongs to no stored model, so its slot loads as free instead of staying blocked.
// Starting the service afterwards must leave the loaded slots as they are, and free slots add no
// id to the list of worn models.
TEST_F(HeirloomFixture, SlotsLoadInSavedOrderWithStaleEntriesFree) {
    auto kept = Stored("", 1);
    slots.LoadFromPlayerData({{"heirloomslot2", kept->Id}, {"heirloomslot1", "gone"}});
    slots.InitiateSlotService();  // nothing new in the data
    EXPECT_EQ(slots.GetSaveData(), (HeirloomSlotService::SlotMap{{"heirloomslot2", kept->Id}, {"heirloomslot1", ""}}));
    EXPECT_EQ(slots.GetSlotIdByModelId(kept->Id), "heirloomslot2");
    EXPECT_EQ(slots.GetModelIDsFromSlots(), (std::vector<std::string>{kept->Id}));
}

// Offers the same object again and then another object with the same id; neither is stored and
// neither fires ModelAdded. The subscription starts after the first model is stored, so that one
// is not counted.
TEST_F(HeirloomFixture, RepositoryKeepsOneModelPerId) {
    auto model = Stored("", 1);
    int added = 0;
    auto sub = repository.ModelAdded.AsObservable().Subscribe([&](const auto&) { ++added; });
    repository.AddHeirloom(model);
    auto twin = std::make_shared<HeirloomModel>();
    twin->Id = model->Id;
    repository.AddHeirloom(twin);
    EXPECT_EQ(repository.GetAllHeirlooms().size(), 1u);
    EXPECT_EQ(added, 0);
}

}  // namespace
}  // namespace heirloom_test
