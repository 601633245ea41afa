/*
 * Three benchmarks time sets followed by a Save on a store opened in a folder on disk: one
 * integer, a hundred integers, and a string of one megabyte. Each function builds its own
 * BenchStore, checks Opened before the timed loop and leaves the cleanup to the destructor. The
 * value changes in every iteration, so successive saves do not carry the same data.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/PlayerPrefsStore.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp writes the generated name over the six X characters in place, so it needs the
        // string's writable buffer, and pattern then holds the real path.
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
        opened_ = Store.Open(folder_);
    }
    ~BenchStore() {
        Store.Close();
        // Passing an error_code makes remove_all report a failure instead of throwing from a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    bool Opened() const { return opened_; }
    engine::PlayerPrefsStore Store;

private:
    std::filesystem::path folder_;
    bool opened_ = false;
};

void BM_SetAndSaveOneKey(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Opened())
        return state.SkipWithError("cannot open the store");
    int value = 0;
    for (auto _ : state) {
        bench.Store.SetInt("coins", ++value);
        benchmark::DoNotOptimize(bench.Store.Save());
    }
}
BENCHMARK(BM_SetAndSaveOneKey);

void BM_HundredSetsThenSave(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Opened())
        return state.SkipWithError("cannot open the store");
    std::string keys[100];
    for (int i = 0; i < 100; ++i)
        keys[i] = "key" + std::to_string(i);
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys)
            bench.Store.SetInt(key, value);
        benchmark::DoNotOptimize(bench.Store.Save());
    }
    // Items are keys, not saves: 10 iterations count as 1,000 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredSetsThenSave);

void BM_MegabyteStringSetAndSave(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Opened())
        return state.SkipWithError("cannot open the store");
    std::string profile(1 << 20, 'p');
    char mark = 0;
    for (auto _ : state) {
        profile[0] = ++mark;
        bench.Store.SetString("PLAYER_PROGRESS", profile);
        benchmark::DoNotOptimize(bench.Store.Save());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(profile.size()));
}
BENCHMARK(BM_MegabyteStringSetAndSave);

}  // namespace

BENCHMARK_MAIN();
