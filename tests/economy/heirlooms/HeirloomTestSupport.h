/*
 * Prepares the surroundings heirloom tests run in: a helper that makes settings rows, and a
 * fixture that puts the heirloom services on top of the economy fixture's tables. SetUp works from
 * the bus and random source, through resource and modification rows, to the services, so that the
 * services start against filled tables. Tests then store heirlooms in the repository and can read
 * two counters that bus subscriptions raise on each save request. TearDown ends the subscriptions
 * and clears the global random source before the base fixture goes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/heirlooms/HeirloomBuilder.h"
#include "economy/heirlooms/HeirloomGameRules.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "economy/modifications/ModificationTestSupport.h"

namespace heirloom_test {

// Rarity and colour are the same for each row, so rows differ just in what the caller passes.
inline Data::HeirloomEffectSettings Part(std::string id, std::string name, Data::HeirloomType type, float power,
                                         float value = 1, float probability = 1, std::string bonus = "") {
    Data::HeirloomEffectSettings row;
    row.Id = std::move(id);
    row.Name = std::move(name);
    row.Type = type;
    row.Power = power;
    row.Value = value;
    row.Rarity = 1;
    row.Probability = probability;
    row.ColorHEX = "#FF8000";
    row.BonudID = std::move(bonus);
    return row;
}

// The economy fixture plus the heirloom services on a real signal bus, two
// slots and one bonus modification of each kind.
class HeirloomFixture : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        Signals::InstallSignals(bus);
        // A fixed seed makes the draws repeat from run to run. The current source is global state
        // pointing at a member of this fixture, so TearDown has to clear it.
        random.Seed(7);
        engine::Random::SetCurrent(&random);
        for (const char* id : {"shard", "!power", "!global", "!Heirloom_tab", "!heirloomslot1", "!heirloomslot2"})
            AddResource(id);
        AddResource("wood", {.MaxCountAtStart = 100, .AddStorageBonus = true});
        AddRow("heirloomslot1", {.ModificationType = "HeirloomSlot"});
        AddRow("heirloomslot2", {.ModificationType = "HeirloomSlot"});
        // A bonus takes two rows that are joined by id: the effect, and a modification whose
        // ActivationEffectId names it.
        AddEffect("storage_bonus_effect", "wood", 0);
        AddRow("HeirloomStorageEffect", {.ModificationType = "HeirloomStorageEffect",
                                         .ActivationEffectId = "storage_bonus_effect"});
        AddEffect("resource_bonus_effect", "!global", 0);
        AddRow("HeirloomResourceEffect", {.ModificationType = "HeirloomResourceEffect",
                                          .ActivationEffectId = "resource_bonus_effect"});
        AddEffect("military_bonus_effect", "!power", 0);
        AddRow("HeirloomMilitaryEffect", {.ModificationType = "HeirloomMilitaryEffect",
                                          .ActivationEffectId = "military_bonus_effect"});
        // The two prefixes differ in power, value and probability, while each other type has a
        // single row. Only name_a carries a bonus id, and it matches the military modification
        // above.
        settings.SetItems({Part("prefix_a", "Old", Data::HeirloomType::Prefix, 0.1f, 2, 3),
                           Part("prefix_b", "Gilded", Data::HeirloomType::Prefix, 0.2f, 4, 1),
                           Part("name_a", "Sword", Data::HeirloomType::Name, 1, 1, 1, "HeirloomMilitaryEffect"),
                           Part("suffix_a", "", Data::HeirloomType::Suffix, 1),
                           Part("honorific_a", "King", Data::HeirloomType::Honorific, 1)});
        builder.Construct(settings);
        // The slot service gets its repository and bus before it is initiated; the counters
        // subscribe last.
        slots.Construct(repository, bus);
        slots.InitiateSlotService();
        saves = bus.Subscribe<Signals::ProgressSignals::SaveRequest>([this] { ++saveRequests; });
        serverSaves = bus.Subscribe<Signals::ProgressSignals::ServerSaveRequest>([this] { ++serverSaveRequests; });
    }
    void TearDown() override {
        // Both handlers capture this, so they must be off the bus before the fixture is destroyed.
        saves.Unsubscribe();
        serverSaves.Unsubscribe();
        engine::Random::SetCurrent(nullptr);
        ModificationFixture::TearDown();
    }

    // A stored heirloom of the given bonus and power, not equipped.
    std::shared_ptr<Models::HeirloomModel> Stored(const std::string& bonus, float power, float value = 10) {
        auto model = std::make_shared<Models::HeirloomModel>();
        model->BonusID = bonus;
        model->TotalPower = power;
        model->TotalValue = value;
        repository.AddHeirloom(model);
        return model;
    }

    // Members are destroyed in reverse order, so the bus outlives the slot service and both
    // subscriptions.
    engine::di::SignalBus bus;
    engine::RandomSource random{7};
    Config::HeirloomEffectSettingsRegistry settings;
    HeirloomRepository repository;
    HeirloomBuilder builder;
    HeirloomSlotService slots;
    engine::di::SignalSubscription saves;
    engine::di::SignalSubscription serverSaves;
    int saveRequests = 0;
    int serverSaveRequests = 0;
};

}  // namespace heirloom_test
