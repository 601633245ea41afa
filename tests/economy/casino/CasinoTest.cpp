/*
 * Plays the coin flip and the card game with scripted chance and checks outcomes, inventory counts
 * and save requests. The coin flip draws from engine::Random, which the fixture points at
 * FixedScore, while each TileGameManager gets its own draw function, made by Draws. In the card
 * game OnBetClick comes first and spends the coins, then ButtonClicked turns cards until no steps
 * are left. Limits and odds are resource counts too, so tests set them with Give.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../modifications/ModificationTestSupport.h"
#include "economy/casino/BetGameManager.h"
#include "economy/casino/ICasinoReports.h"
#include "economy/casino/TileGameManager.h"
#include "economy/casino/TilesCardsGame.h"
#include "engine/core/Random.h"
#include "framework/localization/LocalizationKeeper.h"

namespace {

using modification_test::ModificationFixture;
using Cell = TilesCardsGame::CellType;

class FakeReports final : public ICasinoReports {
public:
    void SendProgressEvent(const std::string& name) override { calls.push_back("event:" + name); }
    void FireSaveRequest() override { calls.push_back("save"); }
    std::vector<std::string> calls;
};

// The engine source with a fixed score.
class FixedScore final : public engine::IRandomSource {
public:
    // The bounds are ignored, so a test must pick a score that lies in the range the game asks
    // for.
    int Range(int, int) override { return score; }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override { return 0; }
    void Seed(uint32_t) override {}
    int score = 0;
};

class Casino : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        LocalizationKeeper::ResetInstance();
        // The engine keeps a pointer to this member, which is why TearDown sets it back to null
        // before the fixture goes away.
        engine::Random::SetCurrent(&random);
        for (const char* id : {"gold", "coin", "token", "lock", "!casino", "!coinFlipPlayCount", "!cardFlipPlayCount",
                               "bonus_token_chance", "empty_chance", "bonus_chance", "steps_chance", "line_chance",
                               "additional_steps_5x", "!Risk", "!Gambling"})
            AddResource(id);
        // Every card empty unless a draw says otherwise (see Draws).
        Give("empty_chance", 0.5f);
        Give("bonus_chance", 0.2f);
    }
    void TearDown() override {
        engine::Random::SetCurrent(nullptr);
        LocalizationKeeper::ResetInstance();
        ModificationFixture::TearDown();
    }
    // Draws in order, then 0.4: an empty card with the odds above. A draw of
    // 0.9 fails every roll, 0 passes every roll.
    std::function<double()> Draws(std::vector<double> values) {
        // There is one queue per fixture, so a second call to Draws also replaces what an earlier
        // function would read. Finish with one manager before scripting the next.
        queue = std::deque<double>(values.begin(), values.end());
        // The function captures the fixture and must not outlive it; the managers that hold it are
        // locals of the tests.
        return [this] {
            if (queue.empty()) return 0.4;
            double next = queue.front();
            queue.pop_front();
            return next;
        };
    }

    FixedScore random;
    FakeReports reports;
    std::deque<double> queue;
};

TEST_F(Casino, BetsThatAreNoPositiveNumberAreRefusedBeforeAnythingIsSpent) {
    Give("!casino", 1000);
    Give("gold", 100);
    BetGameManager game(&reports);
    int plays = 0;
    // Besides signs and words, the list has 1e39, too large for a float, 1e-50, which is too small
    // and becomes 0, and a number with letters behind it.
    for (const char* text : {"-50", "0", "abc", "", "NaN", "Infinity", "-Infinity", "1e39", "1e-50", "12abc"}) {
        auto outcome = game.BetLow(text);
        ++plays;
        EXPECT_FALSE(outcome.Played) << text;
        EXPECT_EQ(outcome.Message, "Bet should be higher then 0") << text;
        EXPECT_EQ(CountOf("gold"), 100) << text;
        // The play count goes up before the bet is judged, so refused bets are counted as well.
        EXPECT_EQ(CountOf("!coinFlipPlayCount"), plays) << "every call counts: " << text;
    }
    EXPECT_TRUE(reports.calls.empty());
}

TEST_F(Casino, ABetOverTheMaximumIsRefusedSilentlyAndOneNotCoveredNamesTheGold) {
    Give("!casino", 1000);
    Give("gold", 20);
    BetGameManager game(&reports);
    // The maximum is half of the !casino count here: 1000 gives 500. A bet of exactly 500 is still
    // allowed, so its hint is empty.
    EXPECT_EQ(BetGameManager::GetMaxBetAmount(), 500);
    EXPECT_EQ(BetGameManager::BetHint("600"), "Max bet is 500");
    EXPECT_EQ(BetGameManager::BetHint("500"), "");
    // 600 is over the maximum and also more than the 20 gold held. The empty message shows that
    // the maximum is checked first.
    auto over = game.BetHigh("600");
    EXPECT_FALSE(over.Played);
    EXPECT_EQ(over.Message, "");
    auto poor = game.BetHigh("30");
    EXPECT_FALSE(poor.Played);
    EXPECT_EQ(poor.Message, "Not enough gold. You have 20.00 gold");
    EXPECT_EQ(CountOf("gold"), 20);
}

TEST_F(Casino, TheFlipIsSettledWithTheSpend) {
    Give("!casino", 1000);
    Give("gold", 100);
    BetGameManager game(&reports);
    struct Case {
        int score;
        bool low;
        bool win;
        float goldAfter;
    };
    // Low wins below 500, high above; 500 loses both and shows tails.
    for (const Case& c : {Case{499, true, true, 130}, Case{500, true, false, 70}, Case{500, false, false, 70},
                          Case{501, false, true, 130}, Case{0, false, false, 70}, Case{999, true, false, 70}}) {
        // Gold is set back for each case, so a bet of 30 ends at 130 or 70 whatever the case
        // before did.
        Give("gold", 100);
        reports.calls.clear();
        random.score = c.score;
        auto outcome = c.low ? game.BetLow("30") : game.BetHigh("30");
        ASSERT_TRUE(outcome.Played);
        EXPECT_EQ(outcome.Win, c.win) << c.score;
        EXPECT_EQ(CountOf("gold"), c.goldAfter) << c.score;
        EXPECT_EQ(outcome.Face, LocalizationKeeper::Instance().Localize(c.score > 500 ? "Heads_loc" : "Tails_loc"));
        EXPECT_EQ(outcome.WinIcons, c.win ? 20 : 0);
        // The result event goes out first and the save follows, once for each flip, won or lost.
        EXPECT_EQ(reports.calls,
                  (std::vector<std::string>{c.win ? "event:casino_win" : "event:casino_lose", "save"}));
    }
}

TEST_F(Casino, BonusTokensComeInTenthsAtLeastOneTenth) {
    Give("coin", 1000);
    struct Case {
        int button;
        double draw;
        float tokens;
    };
    // 0.3337 x 500 x 10 = 1668.5, which goes to the even 1668.
    for (const Case& c : {Case{2, 0.3337, 166.8f}, Case{0, 0.01, 0.1f}, Case{1, 0.5, 25}}) {
        Give("token", 0);
        // The first draw passes the token roll and the second sets the amount.
        TileGameManager manager(&reports, Draws({0, c.draw}));
        ASSERT_EQ(manager.OnBetClick(c.button), "");
        ASSERT_TRUE(manager.ButtonClicked(0, 0));
        EXPECT_EQ(manager.Game().GetCellType(0, 0), Cell::BonusToken);
        EXPECT_FLOAT_EQ(manager.Game().GetCellReward(0, 0), c.tokens);
        EXPECT_FLOAT_EQ(manager.Game().TokensWon, c.tokens);
        EXPECT_FLOAT_EQ(CountOf("token"), c.tokens);
    }
}

TEST_F(Casino, CardsPayLocksGiveStepsAndALineTurnsItsCross) {
    Give("coin", 100);
    // Lock: no token, not empty, no bonus, no 5x.
    TileGameManager locks(&reports, Draws({0.9, 0.9, 0.9, 0.9}));
    ASSERT_EQ(locks.OnBetClick(1), "");
    locks.ButtonClicked(4, 4);
    EXPECT_EQ(locks.Game().GetCellType(4, 4), Cell::Lock);
    EXPECT_FLOAT_EQ(CountOf("lock"), 10);
    // Turning one card costs one of the five steps.
    EXPECT_EQ(locks.Game().StepsLeft(), 4);

    // Lines on (2, 3): no token, not empty, bonus, no steps, line.
    TileGameManager lines(&reports, Draws({0.9, 0.9, 0.0, 0.9, 0.0}));
    ASSERT_EQ(lines.OnBetClick(0), "");
    lines.ButtonClicked(2, 3);
    EXPECT_EQ(lines.Game().GetCellType(2, 3), Cell::Lines);
    // The board is six by six, so this walks the whole cross through (2, 3). The scripted draws
    // are used up by the first card, and the others fall back to 0.4.
    for (int k = 0; k < 6; ++k) {
        EXPECT_NE(lines.Game().GetCellType(2, k), Cell::Unopen) << "column card " << k;
        EXPECT_NE(lines.Game().GetCellType(k, 3), Cell::Unopen) << "row card " << k;
    }
    EXPECT_EQ(lines.Game().GetCellType(0, 0), Cell::Unopen);
    // The cards turned by the line cost no steps; just the click is charged.
    EXPECT_EQ(lines.Game().StepsLeft(), 4);

    // Extra steps: no token, not empty, bonus, steps; then 5x.
    TileGameManager steps(&reports, Draws({0.9, 0.9, 0.0, 0.0, 0.9, 0.9, 0.9, 0.0}));
    ASSERT_EQ(steps.OnBetClick(0), "");
    steps.ButtonClicked(0, 0);
    // The second card uses the last four draws: no token, not empty, no bonus, then a pass on the
    // 5x roll.
    steps.ButtonClicked(0, 1);
    EXPECT_FLOAT_EQ(steps.Game().GetCellReward(0, 0), 1);
    EXPECT_FLOAT_EQ(steps.Game().GetCellReward(0, 1), 5);
    EXPECT_EQ(steps.Game().StepsLeft(), 5 - 2 + 1 + 5);
}

TEST_F(Casino, AGameEndsAfterFiveStepsWithASaveAndTheNextBetStartsAfresh) {
    // Enough for two bets of 5, with 2 left over: 12, 7, 2.
    Give("coin", 12);
    TileGameManager manager(&reports, Draws({}));
    EXPECT_EQ(manager.OnBetClick(3), "Not enough funds");
    ASSERT_EQ(manager.OnBetClick(0), "");
    EXPECT_EQ(CountOf("coin"), 7);
    EXPECT_EQ(CountOf("!cardFlipPlayCount"), 1);
    // Seven coins would cover another 5, so this refusal comes from the running game, although the
    // message is the same.
    EXPECT_EQ(manager.OnBetClick(0), "Not enough funds") << "a bet is already set";
    // Indexes run from 0 to 5. A click off the board is refused without costing a step, as the
    // five turns below still succeed.
    EXPECT_FALSE(manager.ButtonClicked(6, 0));
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(manager.ButtonClicked(k, 0));
    EXPECT_FALSE(manager.ButtonClicked(5, 0));
    EXPECT_FALSE(manager.Game().CanMove());
    // Neither the bet nor the single turns ask for a save; the one request comes from the end of
    // the game.
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"save"}));

    ASSERT_EQ(manager.OnBetClick(0), "");
    EXPECT_EQ(CountOf("coin"), 2);
    EXPECT_EQ(manager.Game().GetCellType(0, 0), Cell::Unopen);
    EXPECT_EQ(manager.OnBetClick(1), "Not enough funds");
    EXPECT_EQ(CountOf("coin"), 2);
}

TEST_F(Casino, TheLargerBetsNeedRisk) {
    EXPECT_EQ(TileGameManager::BetForButton(1), 50);
    EXPECT_FALSE(TileGameManager::LargeBetsOffered());
    // One item is enough, and it is read from the inventory at the time of the call.
    Give("!Risk", 1);
    EXPECT_TRUE(TileGameManager::LargeBetsOffered());
}

}  // namespace
