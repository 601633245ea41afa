/*
 * Drives ConditionService through creating, saving, loading and releasing conditions, with fakes
 * in place of real ones. The service asks the factory for a condition by goal type, the fixture's
 * lookup answers with a FakeCondition or null, and each fake reports its calls to one shared
 * Journal. Saving turns conditions into ConditionData or bare ids inside a PlayerData, which a
 * second service can load. A goal type the factory cannot serve gives null and a log line, not an
 * exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/util/ConditionService.h"
#include "framework/util/ConditionsFactory.h"
#include "tests/framework/log/LogCapture.h"

using Conditions::ConditionData;
using Conditions::ConditionService;
using Conditions::ConditionsFactory;
using Conditions::ICondition;
using Data::GoalTypes;
using Utils::Currency;

namespace {

// Kept outside the fakes because they are gone once the service lets go of them, while the tests
// still need to read what was called.
struct Journal {
    std::vector<std::string> calls;
    int disposed = 0;
};

class FakeCondition final : public ICondition {
public:
    FakeCondition(GoalTypes goalType, Journal& journal) : goalType(goalType), journal(journal) {}

    const std::string& Id() const override { return id; }
    GoalTypes GoalType() const override { return goalType; }
    const Currency& CurrentProgress() const override { return progress; }
    const Currency& GoalValue() const override { return goal; }

    void Initialize(std::string_view newId, const Currency& goalValue, const std::vector<std::string>&) override {
        id = newId;
        goal = goalValue;
        journal.calls.push_back("Initialize " + id + " goal " + goal.ToString());
    }
    // The call text with "offset" in it tells this overload apart from the one above, which is how
    // a test sees whether the service started a condition from an offset.
    void Initialize(std::string_view newId, const Currency& offsetValue, const Currency& goalValue,
                    const std::vector<std::string>&) override {
        id = newId;
        offset = offsetValue;
        goal = goalValue;
        journal.calls.push_back("Initialize " + id + " offset " + offsetValue.ToString() + " goal " + goal.ToString());
    }
    void Load(std::string_view newId, std::string_view offsetValue, std::string_view goalValue,
              const std::vector<std::string>& ids) override {
        id = newId;
        // An empty text means no offset at all, which is not the same as an offset of 0: the first
        // is written back as an empty text, the second as "0".
        if (!offsetValue.empty()) offset = Currency(offsetValue);
        goal = Currency(goalValue);
        targetIds = ids;
        journal.calls.push_back("Load " + id);
    }
    // The service sorts its save by this result: a condition whose offset and goal texts are both
    // empty ends up as a bare id in ZeroOffsetConditions.
    ConditionData GetConditionData() const override {
        // Without an offset and at a zero goal, nothing worth keeping is left.
        std::string goalText = goal.IsZero() ? "" : goal.ToString();
        return {id, goalType, offset ? offset->ToString() : "", goalText, targetIds};
    }
    void Dispose() override { ++journal.disposed; }

private:
    std::string id;
    GoalTypes goalType;
    Currency progress;
    Currency goal;
    std::optional<Currency> offset;
    std::vector<std::string> targetIds;
    Journal& journal;
};

// Bound and Unbound are roles within this fixture: the lookup makes a fake for the first and
// returns null for the second. The casts pick goal types whose names appear in the expected log
// lines, UpgradeBuildings for 1 and Managers for 3.
constexpr GoalTypes Bound = static_cast<GoalTypes>(1);
constexpr GoalTypes Unbound = static_cast<GoalTypes>(3);
constexpr GoalTypes SavesGoal = GoalTypes::EarnedCashByLastSongIncome;

// The service's save and load accept this local type, so they depend on these two member names and
// not on a particular player data class.
struct PlayerData {
    std::vector<ConditionData> ConditionDatas;
    std::vector<std::string> ZeroOffsetConditions;
};

class ConditionServiceTest : public ::testing::Test {
protected:
    // Declared before the factory and the service, so it is destroyed after them; the fakes hold a
    // reference to it and must not outlive it.
    Journal journal;
    ConditionsFactory factory{[this](GoalTypes type) -> std::unique_ptr<ICondition> {
        if (type == Unbound) return nullptr;
        return std::make_unique<FakeCondition>(type, journal);
    }};
    ConditionService service{factory};
    LogCapture capture;
};

}  // namespace

TEST_F(ConditionServiceTest, AFailedSpawnIsLoggedAndAddsNothing) {
    EXPECT_EQ(service.CreateConditionProgress("c1", Currency(5), Unbound, {}), nullptr);
    EXPECT_EQ(service.ActiveCount(), 0u);
    EXPECT_EQ(service.GetConditionProgress("c1"), nullptr);
    // An unknown id reads as a zero target but a null progress, so only the progress tells a
    // missing condition from one whose target is zero.
    EXPECT_EQ(service.GetConditionTargetValue("c1"), Currency::Zero());

    // The two other ways to fail: a factory without a lookup, and a lookup that throws. The
    // exception is caught inside SpawnNewCondition and its text becomes the end of the log line.
    ConditionsFactory unwired;
    ConditionsFactory throwing([](GoalTypes) -> std::unique_ptr<ICondition> { throw std::runtime_error("boom"); });
    EXPECT_EQ(unwired.SpawnNewCondition(SavesGoal), nullptr);
    EXPECT_EQ(throwing.SpawnNewCondition(Bound), nullptr);

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].second, "[ERROR] [Condition] Managers  no condition is bound for this goal type");
    EXPECT_EQ(lines[1].second, "[ERROR] [Condition] EarnedCashByLastSongIncome  no condition lookup is set up");
    EXPECT_EQ(lines[2].second, "[ERROR] [Condition] UpgradeBuildings  boom");
}

TEST_F(ConditionServiceTest, CreatePassesTheGoalOnlyForTheKindThatSavesIt) {
    // The 50 given here is not handed on: Bound does not save its goal, so the condition is
    // initialized with 0. The 70 below gets through because SavesGoal does.
    const Currency* first = service.CreateConditionProgress("plain", Currency(50), Bound, {"a"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(service.CreateConditionProgress("income", Currency(70), SavesGoal, {}), nullptr);
    EXPECT_EQ(service.GetConditionTargetValue("plain"), Currency(0));
    EXPECT_EQ(service.GetConditionTargetValue("income"), Currency(70));

    // An id already active is found, not made again.
    EXPECT_EQ(service.CreateConditionProgress("plain", Currency(9), Bound, {}), first);
    EXPECT_EQ(service.GetConditionProgress("plain"), first);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Initialize plain goal 0", "Initialize income goal 70"}));
    EXPECT_TRUE(ConditionService::NeedToSaveGoalValue(SavesGoal));
    EXPECT_FALSE(ConditionService::NeedToSaveGoalValue(Bound));
}

TEST_F(ConditionServiceTest, SaveSplitsZeroOffsetIdsAndLoadRestoresThem) {
    // Its goal of 1 is replaced by 0 and it has no offset, so nothing but the id is saved. The
    // income condition keeps its goal of 70 and is saved as full data.
    service.CreateConditionProgress("empty", Currency(1), Bound, {});
    service.CreateConditionProgress("income", Currency(70), SavesGoal, {"x"});
    PlayerData saved;
    service.SaveToPlayerState(saved);
    EXPECT_EQ(saved.ZeroOffsetConditions, std::vector<std::string>{"empty"});
    ASSERT_EQ(saved.ConditionDatas.size(), 1u);
    EXPECT_EQ(saved.ConditionDatas[0].Id, "income");
    EXPECT_EQ(saved.ConditionDatas[0].GoalValue, "70");

    ConditionService restored(factory);
    restored.LoadFromPlayerState(saved);
    // The zero-offset id is remembered but is not active; it becomes a condition again when
    // someone creates it.
    EXPECT_EQ(restored.ActiveCount(), 1u);
    EXPECT_EQ(restored.GetConditionTargetValue("income"), Currency(70));
    // A zero-offset id made again starts from a zero offset.
    journal.calls.clear();
    restored.CreateConditionProgress("empty", Currency(1), Bound, {});
    EXPECT_EQ(journal.calls, std::vector<std::string>{"Initialize empty offset 0 goal 0"});
}

TEST_F(ConditionServiceTest, AStoredConditionThatCannotBeMadeIsKeptForTheNextSave) {
    PlayerData stored;
    // The first row has a goal type the lookup refuses, the second loads normally and has no
    // offset.
    stored.ConditionDatas = {{"lost", Unbound, "5", "10", {"t"}}, {"kept", SavesGoal, "", "20", {}}};
    service.LoadFromPlayerState(stored);
    EXPECT_EQ(service.ActiveCount(), 1u);
    EXPECT_EQ(service.GetConditionProgress("lost"), nullptr);

    PlayerData saved;
    service.SaveToPlayerState(saved);
    ASSERT_EQ(saved.ConditionDatas.size(), 2u);
    // Active conditions are written first and the rows that could not be made follow, so the
    // stored order is not kept. The lost row must come back equal in every compared field, or
    // progress would vanish on the next save.
    EXPECT_EQ(saved.ConditionDatas[0].Id, "kept");
    EXPECT_EQ(saved.ConditionDatas[1], stored.ConditionDatas[0]);

    // A reset forgets the kept row too. Saving into the same object, which held two rows, also
    // shows that a save replaces the list and does not append to it.
    service.ResetProgress();
    service.SaveToPlayerState(saved);
    EXPECT_TRUE(saved.ConditionDatas.empty());
}

TEST_F(ConditionServiceTest, RemoveResetAndDisposeReleaseConditions) {
    service.CreateConditionProgress("a", Currency(), Bound, {});
    service.CreateConditionProgress("b", Currency(), Bound, {});
    service.RemoveCondition("a");
    EXPECT_EQ(service.ActiveCount(), 1u);
    EXPECT_EQ(journal.disposed, 1);
    // Dispose releases b but leaves it in the active list, so the reset below disposes it a second
    // time and the count reaches 3. A condition must therefore tolerate repeated Dispose calls.
    service.Dispose();
    EXPECT_EQ(journal.disposed, 2);
    service.ResetProgress();
    EXPECT_EQ(service.ActiveCount(), 0u);
    EXPECT_EQ(journal.disposed, 3);
}
