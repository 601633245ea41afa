// One legacy reset of a kingdom with 1,000 owned items (a fifth with a
// starting count, some quests, boosts and slots, two legacy bonuses with
// levels), and one second of 100 running trains.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/ages/Age.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/legacy/ExploreNewContinent.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SignalBus.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/InstallSignals.h"

namespace {

constexpr int itemCount = 1000;

// Leaves CountAtStart to the caller and gives each row the same MaxCountAtStart of -1. The tag is
// empty unless a row needs one.
void AddResource(const std::string& id, float start, const std::string& tag = "") {
    auto row = std::make_shared<Resource>();
    row->Id = id;
    row->CountAtStart = start;
    row->MaxCountAtStart = -1;
    row->Tag = tag;
    ResourcesKeeper::Instance().Add(row);
}

// The type goes into ResultType, which takes either a plain operation such as "Add" or a formula
// such as "0.5*stone".
void AddEffect(const std::string& id, const std::string& target, float amount, const std::string& type = "Add") {
    auto effect = std::make_shared<Effect>();
    effect->Id = id;
    effect->TargetId = target;
    effect->TargetAttribute = "Count";
    effect->ResultType = type;
    effect->TargetAmount = amount;
    EffectsKeeper::Instance().Add(effect);
}

// Of the 1,000 items, 20 are quests (0, 50, up to 950), 20 are boosts (1, 51, up to 951) and 960
// are plain owned items. BuildKingdom and Play both call this, so their ids always agree.
std::string ItemId(int i) {
    if (i % 50 == 0) return "!Quest" + std::to_string(i);
    if (i % 50 == 1) return "!boost_" + std::to_string(i);
    return "!owned_" + std::to_string(i);
}

// Resets the keepers before filling them, because both benchmarks call it in one process and would
// otherwise add to each other's rows.
void BuildKingdom() {
    engine::Debug::SetStderrEnabled(false);
    ResourcesKeeper::ResetInstance();
    EffectsKeeper::ResetInstance();
    RulesKeeper::ResetInstance();
    ModificationsKeeper::ResetInstance();
    InventoryKeeper::ResetInstance();
    InventoryBridge::ResetInstance();
    // Every fifth item starts with 1, which makes 200 of them. All the quests are among these, as
    // a multiple of 50 is also a multiple of 5.
    for (int i = 0; i < itemCount; ++i) AddResource(ItemId(i), i % 5 == 0 ? 1.0f : 0.0f);
    for (const char* id : {"diamond", "shard", "legacy", "stone", "!Legacy_tab", "!Buildings_tab", "!Store_tab",
                           "!Heirloom_tab", "!heirloomslot2"})
        AddResource(id, 0);
    AddResource("!heirloomslot1", 1, "HeirloomSlot");
    AddResource("!restart", 0, "Explore new continent");
    AddResource("!global", 0, "Explore new continent");
    // Each bonus gets a Less and a More rule on its own count, and a level for each rule. For
    // "!depot" the rules are depotLess and depotMore, and both levels point to the one effect
    // depot_level, which targets "!global".
    for (const char* bonus : {"!depot", "!roads"}) {
        AddResource(bonus, 0, "legacy");
        // Drops the leading "!", so the ids of rules, levels and effects are built from the bare
        // name.
        const std::string name = std::string(bonus).substr(1);
        AddEffect(name + "_level", "!global", 2);
        for (const char* kind : {"Less", "More"}) {
            auto rule = std::make_shared<Rule>();
            rule->Id = name + kind;
            rule->ResourceId = bonus;
            rule->RuleType = kind;
            rule->Amount = 1;
            RulesKeeper::Instance().Add(rule);
            auto level = std::make_shared<Modification>();
            level->Id = name + kind + "_level";
            level->ModificationType = "LegacyLevel";
            level->ActivationRuleId = rule->Id;
            level->ActivationEffectId = name + "_level";
            ModificationsKeeper::Instance().Add(level);
        }
    }
    // Two rows share this id but have different targets: the first takes its amount from the
    // formula, which for 5 stone comes to 2.5, and the second is a fixed 1 on "!restart".
    AddEffect("legacy_bonus_effect", "legacy", 0, "0.5*stone");
    AddEffect("legacy_bonus_effect", "!restart", 1);
}

// Gives the kingdom something to reset. The adds form one batch, and the bonus counts of 4 and 3
// lie above the Amount of 1 in their rules.
void Play() {
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    keeper.BeginUpdate();
    for (int i = 0; i < itemCount; ++i) keeper.Add(ItemId(i), 3);
    for (const char* id : {"diamond", "shard", "legacy", "stone", "!restart", "!heirloomslot2"}) keeper.Add(id, 5);
    keeper.Add("!depot", 4);
    keeper.Add("!roads", 3);
    keeper.EndUpdate();
}

void BM_LegacyReset(benchmark::State& state) {
    BuildKingdom();
    ModificationsInventoryLink link;
    engine::di::SignalBus bus;
    Signals::InstallSignals(bus);
    HeirloomRepository heirlooms;
    for (auto _ : state) {
        // Each reset is preceded by a new round of play, so every iteration has items to work
        // through; that refill is not timed.
        state.PauseTiming();
        Play();
        state.ResumeTiming();
        // A new object for each reset, so its construction counts towards the time.
        ExploreNewContinent(nullptr).Explore(bus, heirlooms);
        benchmark::DoNotOptimize(InventoryKeeper::Instance().GetCountOf("legacy"));
    }
    Age::ResetInstance();
}
BENCHMARK(BM_LegacyReset)->Unit(benchmark::kMillisecond);

// Drops the callback without storing or calling it, so no trade is started by a timer and the loop
// alone decides when one runs.
class DroppedTimer final : public ITradeTimer {
public:
    void InvokeByTimer(int, std::function<void()>) override {}
};

void BM_HundredTrainsOneSecond(benchmark::State& state) {
    BuildKingdom();
    // These rows come on top of the shared kingdom and are added before any of their counts.
    for (const char* id : {"coal", "coin", "wood", "trains", "coal_per_train", "coin_per_train"}) AddResource(id, 0);
    auto price = std::make_shared<TradeRatio>();
    price->Id = "train";
    price->SellId = "coin";
    price->BuyId = "wood";
    price->Coeficient = 3;
    TradeKeeper::Instance().Add(price);
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    keeper.Add("trains", 100);
    keeper.Add("coal_per_train", 2);
    keeper.Add("coin_per_train", 1);
    // Declared at function level because the trader is given its address; it is still alive when
    // the scene is torn down below.
    DroppedTimer timer;
    Trader& trader = engine::GameObject::Create("Trader").AddComponent<Trader>();
    trader.SetTradeTimer(&timer);
    trader.TradeTrain("wood");
    for (auto _ : state) {
        // Coal and coin are topped up before each trade, outside the timing.
        state.PauseTiming();
        keeper.Add("coal", 10);
        keeper.Add("coin", 10);
        state.ResumeTiming();
        trader.InvokeTrade();
        benchmark::DoNotOptimize(keeper.GetCountOf("wood"));
    }
    // The scene goes first, and with it the trader's game object, before the Trader and
    // TradeKeeper singletons are reset.
    engine::SceneManager::ResetForTests();
    engine::Application::ResetForTests();
    Trader::ResetInstance();
    TradeKeeper::ResetInstance();
}
BENCHMARK(BM_HundredTrainsOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
