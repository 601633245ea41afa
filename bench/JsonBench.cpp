// Reading and writing a ~1 MB JSON document through the reflection layer,
// next to plain nlohmann parse and dump of the same text.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonValue.h"
#include "engine/reflect/TypeInfo.h"

namespace {

// MakeRows casts i % 3 to this type, so it needs enumerators for exactly the values 0, 1 and 2.
enum class RowKind { Raw, Crafted, Flag };

class BenchBase {
public:
    virtual ~BenchBase() = default;
    std::string Id;
    // Lists the members for the serializer. BenchRow reaches Id through its Base call and does not
    // list it again.
    static void Describe(engine::reflect::TypeBuilder<BenchBase>& type) { type.Field("Id", &BenchBase::Id); }
};

class BenchRow : public BenchBase {
public:
    std::string Tag;
    std::string NameLocId;
    bool IsRaw = false;
    float CountAtStart = 0;
    float MaxCountAtStart = 0;
    int32_t SortOrder = 0;
    double Ratio = 0;
    RowKind Kind = RowKind::Raw;
    // Empty on even rows, so the text covers both states of an optional.
    std::optional<int32_t> Level;
    std::vector<std::string> Rules;
    std::map<std::string, float> Bonus;
    // A member added to the row takes part in the benchmark only once it is named here as well.
    static void Describe(engine::reflect::TypeBuilder<BenchRow>& type) {
        type.Base<BenchBase>()
            .Field("Tag", &BenchRow::Tag)
            .Field("NameLocId", &BenchRow::NameLocId)
            .Field("IsRaw", &BenchRow::IsRaw)
            .Field("CountAtStart", &BenchRow::CountAtStart)
            .Field("MaxCountAtStart", &BenchRow::MaxCountAtStart)
            .Field("SortOrder", &BenchRow::SortOrder)
            .Field("Ratio", &BenchRow::Ratio)
            .Field("Kind", &BenchRow::Kind)
            .Field("Level", &BenchRow::Level)
            .Field("Rules", &BenchRow::Rules)
            .Field("Bonus", &BenchRow::Bonus);
    }
};

// Values depend on the index alone, so each run handles the same text. Row 4, for example, gets
// Tag "Crafted", CountAtStart 1.0, Ratio 0.2, no Level and a stone bonus of 4.
std::vector<BenchRow> MakeRows(std::size_t count) {
    std::vector<BenchRow> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        BenchRow& r = rows[i];
        r.Id = "resource_" + std::to_string(i);
        r.Tag = i % 3 ? "Crafted" : "Raw";
        r.NameLocId = r.Id + "_name_loc";
        r.IsRaw = i % 3 == 0;
        r.CountAtStart = static_cast<float>(i) * 0.25f;
        r.MaxCountAtStart = 1000.0f + static_cast<float>(i);
        r.SortOrder = static_cast<int32_t>(i);
        // The + 1 keeps row 0 from dividing by zero. Most of these fractions have no short decimal
        // form, which makes the number formatting and parsing do real work.
        r.Ratio = 1.0 / static_cast<double>(i + 1);
        r.Kind = static_cast<RowKind>(i % 3);
        // Row 17 gets Level 0, a set value that must stay distinct from the empty Level of an even
        // row.
        if (i % 2) r.Level = static_cast<int32_t>(i % 17);
        r.Rules = {"rule_" + std::to_string(i), "rule_common"};
        r.Bonus = {{"wood", 0.1f}, {"stone", static_cast<float>(i % 7)}};
    }
    return rows;
}

// About 1 MB of text.
const std::vector<BenchRow>& Rows() {
    // Built once on first use and shared by the benchmarks, so the returned reference stays valid
    // for the whole run.
    static const std::vector<BenchRow> rows = MakeRows(3700);
    return rows;
}

const std::string& Text() {
    // Written once from Rows(), so all the readers and parsers below work on identical bytes and
    // their throughput can be compared. Each of them calls Text() before its loop, which keeps
    // this work out of the timing.
    static const std::string text = [] {
        std::string out;
        engine::json::JsonSerializer::Write(Rows(), out);
        return out;
    }();
    return text;
}

void BM_ReflectWrite(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        engine::json::JsonSerializer::Write(Rows(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_ReflectRead(benchmark::State& state) {
    const std::string& text = Text();
    engine::json::JsonReadOptions options;
    options.Missing = engine::json::MissingMembers::TypeDefault;
    // The argument is 0 or 1 from the registration at the end, so the two settings are reported
    // side by side.
    options.AllOrNothing = state.range(0) != 0;
    // Kept outside the loop: from the second iteration on, the read goes into a vector that
    // already holds the rows of the one before.
    std::vector<BenchRow> rows;
    for (auto _ : state) {
        auto result = engine::json::JsonSerializer::Read(text, rows, options);
        if (!result) state.SkipWithError(result.Message.c_str());
        benchmark::DoNotOptimize(rows.data());
    }
    // Throughput counts the input text, not the size of the rows in memory.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["TextBytes"] = static_cast<double>(text.size());
}

void BM_ParseOrdered(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        // Declared inside the loop, so each parse starts from a new value and the cost of freeing
        // the tree is timed too.
        engine::json::OrderedJson json;
        engine::json::ParseOrdered(text, json);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        // The plain json type keeps object keys in a sorted map, while the ordered_json of the
        // next benchmark keeps them in the order of the text. The gap between the two is the cost
        // of that choice.
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannOrderedParse(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        auto json = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannDump(benchmark::State& state) {
    // Parsed once before the loop, so only the dump is timed.
    const auto json = nlohmann::ordered_json::parse(Text());
    std::string out;
    for (auto _ : state) {
        // dump returns a new string on each call, so its allocation is part of the result.
        out = json.dump();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

BENCHMARK(BM_ReflectWrite)->Unit(benchmark::kMillisecond);
// Runs twice, with AllOrNothing off and then on.
BENCHMARK(BM_ReflectRead)->Arg(0)->Arg(1)->ArgName("AllOrNothing")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannOrderedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
