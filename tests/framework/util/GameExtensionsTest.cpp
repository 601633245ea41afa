/*
 * Checks the weighted index picks, the range draw and the row lookup of GameExtensions. A
 * ScriptedRandom installed as the engine's current source fixes each draw and records the ranges
 * asked for, which lets the integer pick be checked draw by draw; seeded sources then confirm the
 * resulting shares over many draws. The current source is shared by the whole engine, so each test
 * installs its own before drawing and the fixture clears it afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/util/GameExtensions.h"
#include "tests/framework/log/LogCapture.h"

using Utils::GameExtensions;

namespace {

// Answers each draw from a script and records what was asked.
class ScriptedRandom final : public engine::IRandomSource {
public:
    std::deque<int> ints;
    std::deque<float> values;
    std::vector<std::pair<int, int>> intRanges;
    int valueDraws = 0;

    // The scripted answer is returned even when it lies outside the asked range, which the
    // negative sum test relies on. With an empty script the lowest value comes back.
    int Range(int minInclusive, int maxExclusive) override {
        intRanges.emplace_back(minInclusive, maxExclusive);
        int next = ints.empty() ? minInclusive : ints.front();
        if (!ints.empty()) ints.pop_front();
        return next;
    }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override {
        ++valueDraws;
        float next = values.empty() ? 0.0f : values.front();
        if (!values.empty()) values.pop_front();
        return next;
    }
    void Seed(uint32_t) override {}
};

// One fixture serves three suites: the aliases below give it the names under which the tests are
// grouped.
class RandomFixture : public ::testing::Test {
protected:
    // Sources are locals of the test body and the engine is handed their address, so the pointer
    // has to be cleared before a later test could draw from a source that no longer exists.
    void TearDown() override { engine::Random::SetCurrent(nullptr); }
    void Use(engine::IRandomSource& source) { engine::Random::SetCurrent(&source); }
};

using GameExtensionsInt = RandomFixture;
using GameExtensionsFloat = RandomFixture;
using GameExtensionsDistribution = RandomFixture;

// Which index each possible draw of the int pick lands on.
std::vector<int> IndexPerDraw(const std::vector<int>& weights, std::pair<int, int>& askedRange) {
    // A first run finds out which range the pick asks for; each value of that range is then
    // replayed through a fresh script.
    ScriptedRandom probe;
    engine::Random::SetCurrent(&probe);
    GameExtensions::GetRandomIndexByInt(weights);
    // Throws if nothing was drawn, so the weights need at least two entries and a sum other than
    // zero.
    askedRange = probe.intRanges.at(0);
    std::vector<int> picks;
    for (int r = askedRange.first; r < askedRange.second; ++r) {
        ScriptedRandom scripted;
        scripted.ints = {r};
        engine::Random::SetCurrent(&scripted);
        picks.push_back(GameExtensions::GetRandomIndexByInt(weights));
    }
    return picks;
}

}  // namespace

TEST_F(GameExtensionsInt, EveryDrawLandsOnAnEntryWithWeight) {
    struct Case {
        std::vector<int> weights;
        std::pair<int, int> range;     // the draw asked of the engine
        std::vector<int> indexPerDraw;  // from the lowest draw up
    };
    // The draw runs from 0 to the sum inclusive, and an entry owns the values up to its running
    // total. For {2, 0, 3} the totals are 2, 2 and 5: draws 0 to 2 give index 0, draws 3 to 5 give
    // index 2, and index 1 owns nothing.
    const Case cases[] = {
        {{1, 1}, {0, 3}, {0, 0, 1}},  // index 0 owns one value more than its weight
        {{2, 0, 3}, {0, 6}, {0, 0, 0, 2, 2, 2}},
        {{0, 5}, {1, 6}, {1, 1, 1, 1, 1}},  // a zero first weight gives up the draw 0
        {{0, 2, 3}, {1, 6}, {1, 1, 2, 2, 2}},
        {{0, 0, 4}, {1, 5}, {2, 2, 2, 2}},
        {{3, 0}, {0, 4}, {0, 0, 0, 0}},
        {{1, 0, 0, 1}, {0, 3}, {0, 0, 3}},
    };
    for (const auto& c : cases) {
        std::pair<int, int> asked;
        EXPECT_EQ(IndexPerDraw(c.weights, asked), c.indexPerDraw) << ::testing::PrintToString(c.weights);
        EXPECT_EQ(asked, c.range) << ::testing::PrintToString(c.weights);
    }
}

TEST_F(GameExtensionsInt, OneWeightOrAZeroSumGivesZeroWithoutDrawing) {
    ScriptedRandom scripted;
    Use(scripted);
    // The last list has weights but they cancel out, which counts as a zero sum like the others.
    // No warning or fallback is involved: the answer is 0 before the source is asked.
    for (const std::vector<int>& weights : std::vector<std::vector<int>>{{7}, {0}, {}, {0, 0, 0}, {2, -2}}) {
        EXPECT_EQ(GameExtensions::GetRandomIndexByInt(weights), 0);
    }
    EXPECT_TRUE(scripted.intRanges.empty());
}

TEST_F(GameExtensionsInt, NoRangeFoundWarnsAndFallsBackToAUniformIndex) {
    ScriptedRandom scripted;
    scripted.ints = {0, 1};  // the weighted draw, then the fallback
    Use(scripted);
    LogCapture capture;
    // Only a negative sum leaves a draw outside every range.
    EXPECT_EQ(GameExtensions::GetRandomIndexByInt(std::vector<int>{-3, 1}), 1);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].second, "GetRandomIndexByInt error with random value 0 and weights -3,1,");
    EXPECT_EQ(scripted.intRanges.back(), std::make_pair(0, 2));
}

TEST_F(GameExtensionsFloat, ValueFallsInInclusiveShares) {
    struct Case {
        std::vector<float> weights;
        float value;
        int expected;
    };
    // Each share includes its upper end. With {1, 3} the first share ends at 1/4, so 0.25 still
    // gives index 0 and the next larger value tried gives 1; with {1, 1, 2} the second share ends
    // at 0.5.
    const Case cases[] = {
        {{1, 3}, 0.0f, 0},   {{1, 3}, 0.25f, 0}, {{1, 3}, 0.2500001f, 1},
        {{1, 3}, 1.0f, 1},   {{1, 1, 2}, 0.5f, 1}, {{1, 1, 2}, 0.5000001f, 2},
        {{5}, 0.9f, 0},
    };
    for (const auto& c : cases) {
        ScriptedRandom scripted;
        scripted.values = {c.value};
        Use(scripted);
        EXPECT_EQ(GameExtensions::GetRandomIndexByFloat(c.weights), c.expected)
            << ::testing::PrintToString(c.weights) << " v=" << c.value;
    }
}

TEST_F(GameExtensionsFloat, EmptyOrZeroSumWarnsAndFallsBack) {
    ScriptedRandom scripted;
    scripted.values = {0.5f, 0.5f};
    // Unlike the integer pick, a zero sum here draws, warns and falls back. The second result is 1
    // only if the empty list already used up the scripted 0, so even that case asks for an index.
    scripted.ints = {0, 1};
    Use(scripted);
    LogCapture capture;
    EXPECT_EQ(GameExtensions::GetRandomIndexByFloat(std::vector<float>{}), 0);
    EXPECT_EQ(GameExtensions::GetRandomIndexByFloat(std::vector<float>{0, 0}), 1);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].second, "GetRandomIndexByFloat error with random value 0.5 and weights ");
    EXPECT_EQ(lines[1].second, "GetRandomIndexByFloat error with random value 0.5 and weights 0,0,");
}

TEST_F(GameExtensionsDistribution, SeededPicksFollowTheWeights) {
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;  // expected share of each index
    };
    // The shares follow from the extra draw that index 0 owns. For {10, 10, 0, 20} there are 41
    // possible draws, 11 of them for index 0, so equal weights do not give equal shares; a zero
    // first weight removes the extra draw.
    const Case cases[] = {
        {{1, 1}, {2.0 / 3, 1.0 / 3}},
        {{0, 5}, {0, 1}},
        {{0, 1, 3}, {0, 0.25, 0.75}},
        {{2, 0, 3, 0}, {0.5, 0, 0.5, 0}},
        {{10, 10, 0, 20}, {11.0 / 41, 10.0 / 41, 0, 20.0 / 41}},
    };
    constexpr int draws = 20000;
    for (const auto& c : cases) {
        // Reseeding for each case keeps its result the same whatever cases come before it.
        engine::RandomSource seeded(12345);
        Use(seeded);
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[GameExtensions::GetRandomIndexByInt(c.weights)];
        for (size_t i = 0; i < c.weights.size(); ++i) {
            const double share = static_cast<double>(counts[static_cast<int>(i)]) / draws;
            if (c.weights[i] == 0) {
                EXPECT_EQ(counts[static_cast<int>(i)], 0) << "zero weight picked: index " << i;
            } else {
                // At 20000 draws the standard deviation of a share is at most about 0.0035, so
                // 0.015 leaves room for chance yet still separates 11/41 from 10/41.
                EXPECT_NEAR(share, c.shares[i], 0.015) << ::testing::PrintToString(c.weights) << " index " << i;
            }
        }
    }
}

TEST_F(GameExtensionsDistribution, RangeDrawIncludesBothBounds) {
    ScriptedRandom scripted;
    Use(scripted);
    // The scripted source answers with the lowest draw, so the result is the lower bound itself.
    EXPECT_EQ(GameExtensions::GetRandomInRange(2.0f, 5.0f), 2.0f);
    engine::RandomSource seeded(7);
    Use(seeded);
    for (int i = 0; i < 1000; ++i) {
        float v = GameExtensions::GetRandomInRange(2.0f, 5.0f);
        ASSERT_GE(v, 2.0f);
        // A value equal to the upper bound is accepted, whereas the integer draws stop below
        // theirs.
        ASSERT_LE(v, 5.0f);
    }
}

namespace {
struct FieldRow {
    std::string Id;
    int Level = 0;
};
// Offers its id through a method where FieldRow has a plain field; the lookup has to handle both.
class MethodRow {
public:
    explicit MethodRow(std::string id) : id(std::move(id)) {}
    const std::string& Id() const { return id; }

private:
    std::string id;
};
}  // namespace

TEST(GameExtensionsSettings, FindsTheFirstRowWithTheId) {
    // Two rows share the id "b", and level 2 shows that the earlier one wins.
    std::vector<FieldRow> rows{{"a", 1}, {"b", 2}, {"b", 3}};
    const FieldRow* found = GameExtensions::GetSettings(rows, "b");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Level, 2);
    EXPECT_EQ(GameExtensions::GetSettings(rows, "c"), nullptr);
    EXPECT_EQ(GameExtensions::GetSettings(rows, ""), nullptr);

    std::vector<std::unique_ptr<MethodRow>> owned;
    // A null entry has to be skipped, not dereferenced. The result is the address of the row the
    // vector owns, so it is valid only as long as that row is.
    owned.push_back(nullptr);
    owned.push_back(std::make_unique<MethodRow>("x"));
    EXPECT_EQ(GameExtensions::GetSettings(owned, "x"), owned[1].get());
}
