// Evaluations per second of a cost formula read against the inventory, as the
// game runs it: a new KeeperMathParser per evaluation, converting the text each
// time or reading the postfix form cached on the effect row.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "framework/formula/KeeperMathParser.h"

namespace {

class BenchInventory : public MathParserTK::IInventoryCounts {
public:
    std::unordered_map<std::string, float> Counts{
        {"b_house", 12}, {"b_farm", 7}, {"!global", 1}, {"wood", 350}, {"stone", 120}};

    float GetCountOf(const std::string& id) override {
        auto found = Counts.find(id);
        return found == Counts.end() ? 0.0f : found->second;
    }
};

struct EffectRow {
    std::string ResultType;
    std::string RpnFormula;
};

// A building's price: grows by 15 % per house built, plus a step per farm.
constexpr const char* costFormula = "-(25*1.15^(b_house)+5*(b_farm))";

void BM_FormulaConvertedEachTime(benchmark::State& state) {
    BenchInventory inventory;
    for (auto _ : state) {
        MathParserTK::KeeperMathParser parser(inventory);
        benchmark::DoNotOptimize(parser.GetEffectResultByFormula(costFormula));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaConvertedEachTime);

void BM_FormulaCachedPostfix(benchmark::State& state) {
    BenchInventory inventory;
    EffectRow effect{costFormula, ""};
    MathParserTK::KeeperMathParser(inventory).GetResultForEffect(effect);
    for (auto _ : state) {
        MathParserTK::KeeperMathParser parser(inventory);
        benchmark::DoNotOptimize(parser.GetResultForEffect(effect));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaCachedPostfix);

// The same with one parser kept across evaluations (its buffers are reused).
void BM_FormulaCachedPostfixOneParser(benchmark::State& state) {
    BenchInventory inventory;
    EffectRow effect{costFormula, ""};
    MathParserTK::KeeperMathParser parser(inventory);
    parser.GetResultForEffect(effect);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.GetResultForEffect(effect));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaCachedPostfixOneParser);

}  // namespace

BENCHMARK_MAIN();
