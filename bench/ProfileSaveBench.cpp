// The periodic save of a large profile: what the main thread pays (the
// snapshot, and the whole periodic save as the game runs it), what the worker
// does (the profile and inventory JSON, then AES), and the store's write and
// flush, which the worker does too.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryItem.h"
#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/crypto/KeyDerivation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "persistence/profile/InventoryKeeperProfileInventory.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"
#include "persistence/save/ExtensionsEncrypt.h"

namespace {

using Services::CollectionPlayerData::HeirloomData;

// A fixed set of heirlooms for the save path: the getters hand out the same data each time, while
// CanLoad accepts everything and Load ignores its input.
class BenchHeirlooms final : public Data::IProfileHeirlooms {
public:
    BenchHeirlooms() {
        // The remainders vary the text and numbers between records while every run builds the same
        // profile. The first eight records also fill the slots: record 0 goes to slot1 and record
        // 7 to slot8.
        for (int i = 0; i < 50; ++i) {
            const std::string id = "heirloom_" + std::to_string(i);
            Records.push_back(HeirloomData{id, "Heirloom " + std::to_string(i),
                                           {"prefix_" + std::to_string(i % 9), "name_" + std::to_string(i % 7),
                                            "suffix_" + std::to_string(i % 5), "honorific_" + std::to_string(i % 3)},
                                           static_cast<float>(i % 10), 12.5f * i, 3, 40.0f + i, 125.0f, "bonus", i % 2 == 0});
            if (i < 8) Slots.emplace_back("slot" + std::to_string(i + 1), id);
        }
    }
    // Returned by value, so each caller pays for a copy of all 50 records, strings included.
    std::vector<HeirloomData> GetSaveData() override { return Records; }
    Data::SlotMap GetSlotSaveData() override { return Slots; }
    bool CanLoad(const std::vector<HeirloomData>&, std::string&) override { return true; }
    void Load(const std::vector<HeirloomData>&, const Data::SlotMap&) override {}

    std::vector<HeirloomData> Records;
    Data::SlotMap Slots;
};

// 2,000 inventory rows and 50 heirlooms, made once.
struct LargeProfile {
    // Fills the process-wide inventory and player data that the benchmarks later save. Debug
    // output to stderr is off while the rows go in and on again afterwards.
    LargeProfile() {
        engine::Debug::SetStderrEnabled(false);
        InventoryKeeper& keeper = InventoryKeeper::Instance();
        keeper.BeginUpdate();
        for (int i = 0; i < 2000; ++i) {
            auto item = std::make_shared<InventoryItem>();
            // Every fourth row gets the building prefix, 500 of the 2,000; the running number
            // keeps all ids distinct.
            item->Id = (i % 4 == 0 ? "!building_" : "resource_") + std::to_string(i);
            item->Count = 1.5f * static_cast<float>(i);
            // Rows 0, 3, 6 and so on get -1, the others 5000. The largest count is 1.5 * 1999 =
            // 2998.5, so no count exceeds a maximum of 5000.
            item->MaxCount = i % 3 == 0 ? -1.0f : 5000.0f;
            keeper.Add(item);
        }
        keeper.EndUpdate();
        PlayerDataHandler& handler = PlayerDataHandler::Instance();
        // The handler is given the addresses of this object's members, so this object has to
        // outlive every save made through the handler.
        handler.SetServices({&inventory, &heirlooms, nullptr, nullptr, nullptr});
        Data::PlayerData& p = handler.PlayerData();
        p.Version = 1234;
        p.CompletedQuests.assign(120, "quest_id_long_enough");
        p.ResearchedTechs.assign(80, "tech_id");
        for (int i = 0; i < 20; ++i)
            p.iApPurchaseAmount.push_back({4.99f, 0, 0, "diamond", "03/02/2026 10:11:12", "com.tessel.pack"});
        p.LastIApPurchase = p.iApPurchaseAmount.back();
        engine::Debug::SetStderrEnabled(true);
    }
    Data::InventoryKeeperProfileInventory inventory;
    BenchHeirlooms heirlooms;
};

// Built on the first call and kept until the program exits, so the services registered with the
// handler stay valid. The benchmarks ignore the returned reference; they call this to make sure
// that the shared data is filled before they take a snapshot.
LargeProfile& Profile() {
    static LargeProfile profile;
    return profile;
}

engine::Bytes Key() { return *engine::KeyDerivation::FromIdentifier("com.tessel.brambleholt", 16); }

void BM_PeriodicSave_MainThreadSnapshot(benchmark::State& state) {
    Profile();
    for (auto _ : state) {
        // The snapshot is local to the loop body, so the time includes releasing it as well as
        // making it.
        PlayerDataHandler::DataForSave data = PlayerDataHandler::Instance().PrepareDataForSave();
        benchmark::DoNotOptimize(data.inventoryKeeperItems.get());
    }
}
BENCHMARK(BM_PeriodicSave_MainThreadSnapshot)->Unit(benchmark::kMillisecond);

void BM_PeriodicSave_WorkerJsonAndEncryption(benchmark::State& state) {
    Profile();
    // One snapshot serves all iterations and the key is derived once, which leaves only the JSON
    // and the encryption in the timed loop.
    PlayerDataHandler::DataForSave data = PlayerDataHandler::Instance().PrepareDataForSave();
    const engine::Bytes key = Key();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text;
        if (!PlayerDataHandler::SaveDataToJsonForSave(data, false, text)) return state.SkipWithError("not written");
        std::string sealed = Utils::Misc::ExtensionsEncrypt::EncryptAes(text, key);
        // Kept outside the loop body so that the counter can report the encrypted size of the last
        // iteration.
        size = sealed.size();
        benchmark::DoNotOptimize(sealed.data());
    }
    state.counters["stored_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PeriodicSave_WorkerJsonAndEncryption)->Unit(benchmark::kMillisecond);

void BM_PeriodicSave_MainThreadStore(benchmark::State& state) {
    Profile();
    PlayerDataHandler::DataForSave data = PlayerDataHandler::Instance().PrepareDataForSave();
    std::string text;
    PlayerDataHandler::SaveDataToJsonForSave(data, false, text);
    // Two texts in turn, as successive saves differ (fresh IV).
    const std::string sealed[2] = {Utils::Misc::ExtensionsEncrypt::EncryptAes(text, Key()),
                                   Utils::Misc::ExtensionsEncrypt::EncryptAes(text, Key())};
    int turn = 0;

    std::string pattern = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    {
        // The inner scope destroys the store before the folder under it is removed.
        engine::PlayerPrefsStore store;
        if (!store.Open(pattern)) return state.SkipWithError("cannot open the store");
        for (auto _ : state) {
            // The index flips before it is used, so the saves write sealed[1], sealed[0],
            // sealed[1] and so on. Both texts were encrypted before the loop and cost nothing
            // here.
            store.SetString("PLAYER_PROGRESS", sealed[turn ^= 1]);
            benchmark::DoNotOptimize(store.Save());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_PeriodicSave_MainThreadStore)->Unit(benchmark::kMillisecond);

// DataManager::SaveProfile as the autosave calls it, then the main thread's
// share of its result: the main thread's own CPU time (the machine may be
// busy, so wall time would count other programs too), nothing of the worker's.
void BM_PeriodicSave_MainThreadTotal(benchmark::State& state) {
    Profile();
    // Makes the benchmark's thread the main thread, the one that calls Drain below.
    engine::MainThread::BindToCurrentThread();
    PlayerDataHandler::Instance().IsProgressInit = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    {
        engine::PlayerPrefsStore store;
        if (!store.Open(pattern)) return state.SkipWithError("cannot open the store");
        engine::PlayerPrefs::SetStore(&store);
        // The declaration order matters: locals are destroyed in reverse, so the manager goes
        // before the pool and the store it works with.
        engine::WorkerPool pool(1);
        Data::GeneralSettings settings;
        Data::DataManager manager(nullptr, nullptr, nullptr, settings, &pool);
        // Reads the CPU time of the calling thread only, in nanoseconds: 2 s and 5 ns give
        // 2,000,000,005.
        auto cpuNow = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return std::chrono::nanoseconds(static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec);
        };
        double asking = 0, finishing = 0;
        for (auto _ : state) {
            const auto start = cpuNow();
            manager.SaveProfile(false);
            const auto asked = cpuNow() - start;
            // Waiting for the worker before Drain means the save's result is there to be taken
            // over in this iteration. The wait lies between the two measured spans, so it is not
            // counted.
            pool.WaitIdle();
            const auto drain = cpuNow();
            engine::MainThread::Drain();
            const auto finished = cpuNow() - drain;
            const auto held = asked + finished;
            asking += std::chrono::duration<double, std::milli>(asked).count();
            finishing += std::chrono::duration<double, std::milli>(finished).count();
            // A save still pending after the drain would make the measured share incomplete, so
            // the run stops with an error instead of reporting it.
            if (manager.HasPendingSave()) return state.SkipWithError("the save did not finish");
            // The library expects seconds here: 2 ms of asking and 1 ms of finishing are reported
            // as 0.003.
            state.SetIterationTime(std::chrono::duration<double>(held).count());
        }
        // Milliseconds per save: the call itself, and taking its result over.
        state.counters["ask_ms"] = asking / static_cast<double>(state.iterations());
        state.counters["finish_ms"] = finishing / static_cast<double>(state.iterations());
        // The manager is shut down while the pool and the store still exist. PlayerPrefs then
        // drops its pointer to the store, which is a local that ends with this scope.
        manager.Dispose();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
// UseManualTime makes the library use the values given to SetIterationTime in place of its own
// clock.
BENCHMARK(BM_PeriodicSave_MainThreadTotal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
