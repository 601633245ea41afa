// Rows per second of the start-up table loads: the game-data walk over a
// keepers.json of 5,000 rows, and a keeper JSON table of 5,000 rows read and
// written (the profile's inventory form).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Debug.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace {

// Has to match the 10 blocks of 500 rows in GameDataText, since the item rates are computed from
// it and not from the text.
constexpr int rowCount = 5000;

// Splices the index between raw string pieces, so quotes need no escapes but each piece must open
// and close the JSON quotes itself. Row 51 gets Id "res_51", IsRaw true, as 51 divides by 3, and
// CountAtStart 1, from 51 % 50.
std::string ResourceRowText(int i) {
    const std::string n = std::to_string(i);
    return R"({"Id":"res_)" + n + R"(","Tag":"Crafted","IconId":"res_)" + n + R"(_ico","NameLocId":"res_)" + n +
           R"(_loc","DescriptionLocId":"res_)" + n + R"(_desc_loc","IsRaw":)" + (i % 3 == 0 ? "true" : "false") +
           R"(,"CountAtStart":)" + std::to_string(i % 50) + R"(,"MaxCountAtStart":1000.0,"SortOrder":)" + n +
           R"(,"IsEnableRuleId":"rule_)" + n + R"(","AddStorageBonus":true,"TrackingID":"t)" + n + R"("})";
}

// Ten keeper blocks of 500 rows each, as the shipped file groups its tables.
std::string GameDataText() {
    std::string text = "[";
    for (int block = 0; block < 10; ++block) {
        if (block > 0) text += ",";
        text += R"({"Type":"ResourcesKeeper","DebugDescription":"block )" + std::to_string(block) + R"(","Items":[)";
        // Indices run on across the blocks, so no id repeats: block 2 holds rows 1000 to 1499.
        for (int i = block * 500; i < (block + 1) * 500; ++i) {
            // The comma goes before each row but the first of its block, since JSON allows no
            // trailing comma.
            if (i > block * 500) text += ",";
            text += ResourceRowText(i);
        }
        text += "]}";
    }
    return text + "]";
}

void BM_GameDataWalk5000Rows(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    const std::string text = GameDataText();
    ResourcesKeeper& keeper = ResourcesKeeper::Instance();
    for (auto _ : state) {
        // Emptying the keeper is left out of the timing, and each walk then starts with no rows
        // from the one before.
        state.PauseTiming();
        keeper.Clear();
        state.ResumeTiming();
        std::string error;
        if (!Model::ReadKeepers(text, "bench", error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(keeper.Count());
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GameDataWalk5000Rows)->Unit(benchmark::kMillisecond);

// Gets the keeper's own JSON form by loading the game data and saving it again. The shared keeper
// is cleared before, so that only these rows are saved, and after, so that the caller finds it
// empty.
std::string KeeperJsonText() {
    ResourcesKeeper& keeper = ResourcesKeeper::Instance();
    keeper.Clear();
    std::string error;
    Model::ReadKeepers(GameDataText(), "bench", error);
    std::string text = keeper.SaveDataToJson();
    keeper.Clear();
    return text;
}

void BM_KeeperJsonLoad5000Rows(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    const std::string text = KeeperJsonText();
    ResourcesKeeper& keeper = ResourcesKeeper::Instance();
    // There is no Clear between iterations, so each load after the first meets the rows of the
    // previous one.
    for (auto _ : state) {
        if (!keeper.LoadInventoryFromJson(text)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(keeper.Count());
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_KeeperJsonLoad5000Rows)->Unit(benchmark::kMillisecond);

void BM_KeeperJsonWrite5000Rows(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    ResourcesKeeper& keeper = ResourcesKeeper::Instance();
    // Loaded before the loop, so only the save is timed.
    keeper.LoadInventoryFromJson(KeeperJsonText());
    for (auto _ : state) {
        std::string text = keeper.SaveDataToJson();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_KeeperJsonWrite5000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
