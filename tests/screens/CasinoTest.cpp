// The casino over the shipped data and templates: its tabs and sparkles, the
// coin flip through the window, the tile cards, their result panel, and the
// closing of a game by its bare background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/casino/ICasinoReports.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/casino/CasinoWindow.h"
#include "screens/resources/ResourcesStrip.h"
#include "tests/screens/WindowFixture.h"

namespace {

using screens_test::Shot;

// Records what the casino reports, so a test can count the flips that were played and the saves
// that were asked for.
class RecordingReports final : public ICasinoReports {
public:
    void SendProgressEvent(const std::string& name) override { events.push_back(name); }
    void FireSaveRequest() override { ++saves; }
    std::vector<std::string> events;
    int saves = 0;
};

class CasinoTest : public screens_test::WindowTest {
protected:
    // The casino's classes are linked in ahead of the base set-up, so they are there before any of
    // it runs.
    void SetUp() override {
        KeepCasinoClassesLinked();
        WindowTest::SetUp();
    }
    // Both are bound as instances owned by the fixture, so what the window reports lands in the
    // same object the tests read.
    void BindMore() override {
        container.Bind<ICasinoReports>().FromInstance(reports);
        container.Bind<IHintPanelServices>().FromInstance(hints);
    }

    // Both counts are set before the window is shown, so it opens with the tab and the card game
    // unlocked. A test that needs the casino without Gambling has to show the window itself.
    CasinoWindow& Open() {
        SetCount("!Casino_tab", 1);
        SetCount("!Gambling", 1);
        host->ShowWindow("CasinoWindow");
        Frames(3);
        auto* window = dynamic_cast<CasinoWindow*>(host->GetCurrentWindow());
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The path starts at the window's own object. Hidden objects are found too, which lets Shown
    // answer false for them instead of failing.
    static engine::GameObject& Find(CasinoWindow& window, const char* path) {
        engine::GameObject* found = window.GetGameObject().FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // An object under a hidden parent counts as hidden, even if it is active itself.
    static bool Shown(CasinoWindow& window, const char* path) { return Find(window, path).ActiveInHierarchy(); }
    static std::string TextOf(CasinoWindow& window, const char* path) {
        return Find(window, path).GetComponent<engine::Text>()->GetText();
    }
    BetGameScreen& Flip(CasinoWindow& window) {
        window.OpenBetGame();
        Frames(2);
        return *Find(window, "BetGameTab").GetComponent<BetGameScreen>();
    }
    TileGameScreen& Tiles(CasinoWindow& window) {
        window.OpenTilesGame();
        Frames(2);
        return *Find(window, "TilesGameTab").GetComponent<TileGameScreen>();
    }
    RecordingReports reports;
    screens_test::QuietHintServices hints;
};

TEST_F(CasinoTest, TheGamesOpenInTheirTabsTheirSparklesGoForGoodAndTheCardGameNeedsGambling) {
    // Open would unlock Gambling, so the window is shown by hand here.
    SetCount("!Gambling", 0);
    SetCount("!Casino_tab", 1);
    host->ShowWindow("CasinoWindow");
    Frames(3);
    auto& window = *dynamic_cast<CasinoWindow*>(host->GetCurrentWindow());
    EXPECT_TRUE(Shown(window, "Body"));
    EXPECT_FALSE(Shown(window, "Body/Games/Tiles")) << "no card game before Gambling";
    EXPECT_TRUE(Shown(window, "Body/Games/Flip/New"));
    Shot("casino-1-main");

    window.OpenBetGame();
    Frames(1);
    EXPECT_TRUE(Shown(window, "BetGameTab"));
    EXPECT_FALSE(Shown(window, "Body"));
    EXPECT_TRUE(Profile().CoinFlipGamePlayed);
    // An open game counts as a popup, so the back key returns to the main screen and leaves the
    // window open.
    EXPECT_TRUE(popups->SomePopupOpened()) << "the back key belongs to the game";
    Escape();
    Frames(1);
    EXPECT_TRUE(Shown(window, "Body"));
    EXPECT_FALSE(popups->SomePopupOpened());
    // The sparkle was there before the first visit and has to stay away after the return.
    EXPECT_FALSE(Find(window, "Body/Games/Flip/New").GetComponent<NewIconWithParticles>()->IsShown());
}

// The flip is settled with its stake; the window only shows it, so leaving
// during the coin's turn loses nothing.
TEST_F(CasinoTest, ACoinFlipPaysThroughTheWindowEvenWhenTheScreenIsLeftMidFlip) {
    CasinoWindow& window = Open();
    Shot("casino-0-houses");
    SetCount("!casino", 1000);
    SetCount("gold", 100);
    BetGameScreen& flip = Flip(window);
    // The limit is checked as the text changes, before any bet is placed. 500 is well above the
    // 100 gold in stock, so the limit does not come from what the player holds.
    flip.AmountInputField->SetText("600");
    EXPECT_EQ(TextOf(window, "BetGameTab/Panel/Result"), "Max bet is 500");
    flip.AmountInputField->SetText("30");
    flip.BetHigh();
    Shot("casino-2-flip");
    // The flip may go either way, so the test reads the outcome and expects 100 + 30 = 130 or 100
    // - 30 = 70.
    const BetGameManager::Outcome outcome = flip.LastOutcome();
    ASSERT_TRUE(outcome.Played);
    EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? 130 : 70) << "settled at once";
    window.OpenMainScreen();  // left before the coin lands
    // Long enough for a flip still under way to finish. The gold must not move a second time, and
    // one event must have been sent.
    Frames(60);
    EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? 130 : 70);
    EXPECT_EQ(reports.events.size(), 1u);

    // Opening the tab again gives the same screen object, so flip is still valid. Text that is no
    // number is refused with the same message as a bet of zero.
    Flip(window).AmountInputField->SetText("abc");
    flip.BetLow();
    EXPECT_EQ(TextOf(window, "BetGameTab/Panel/Result"), "Bet should be higher then 0");
    EXPECT_EQ(reports.events.size(), 1u) << "a refused bet is no flip";
}

TEST_F(CasinoTest, ATapOnTheBareBackgroundClosesAGameAndATapOnItsPanelDoesNot) {
    CasinoWindow& window = Open();
    Flip(window);
    Tap(Find(window, "BetGameTab/Panel/Rule"));
    EXPECT_TRUE(Shown(window, "BetGameTab")) << "a tap inside the panel";
    Tap(Find(window, "BetGameTab/Panel"));
    EXPECT_TRUE(Shown(window, "BetGameTab"));
    events.Process();
    // The background is tapped by a point on the screen beside the panel, not through an object,
    // so what lies at that point decides who gets the tap.
    events.Tap({20, 300});
    loop.RunFrame();
    EXPECT_FALSE(Shown(window, "BetGameTab"));
    EXPECT_TRUE(Shown(window, "Body"));
}

TEST_F(CasinoTest, TileCardsTurnOnTapShowTheirWinningsAndTheResultPanelEndsTheGame) {
    // The game's strip of goods over the windows leaves them their least height.
    ASSERT_TRUE(InstallResourcesPanel(*root));
    CasinoWindow& window = Open();
    SetCount("coin", 100);
    // Every card a bonus token of at least 0.1.
    SetCount("bonus_token_chance", 1);
    TileGameScreen& game = Tiles(window);
    // The board is 6 by 6.
    ASSERT_EQ(game.Cards().size(), 36u);
    // Every card shows whole in the window, under its header and clear of the tab bar.
    engine::Canvas::ForceUpdateCanvases();
    const auto shown = engine::RectTransform::Of(window.GetGameObject())->WorldRect();
    const auto header = engine::RectTransform::Of(Find(window, "Header"))->WorldRect();
    const auto bar = engine::RectTransform::Of(*root->FindChild("SafeArea/TabBar"))->WorldRect();
    // A card must stay clear of the header and the tab bar with its whole area, while for the
    // window it is enough that its centre lies inside.
    for (TileGameButton* card : game.Cards()) {
        const auto at = engine::RectTransform::Of(card->GetGameObject())->WorldRect();
        EXPECT_FALSE(at.Overlaps(header)) << "a card under the header at " << at.y;
        EXPECT_FALSE(at.Overlaps(bar)) << "a card under the tab bar at " << at.y << " (bar at " << bar.y << ")";
        EXPECT_TRUE(shown.Contains(at.Center()));
    }
    EXPECT_TRUE(Shown(window, "TilesGameTab/Panel/BetPanel"));
    EXPECT_FALSE(Shown(window, "TilesGameTab/Panel/BetPanel/Bets/Bet50")) << "no large bets without Risk";
    // The smallest bet costs 5 coins, so 95 of 100 are left, and placing it hides the bet panel.
    game.OnBetClick(0);
    EXPECT_FLOAT_EQ(Count("coin"), 95);
    EXPECT_FALSE(Shown(window, "TilesGameTab/Panel/BetPanel"));
    // Steps of 7 pick cards 0, 7, 14, 21 and 28, all different and all within the 36. Tokens add
    // no steps, so five turns use up the moves.
    for (int turn = 0; turn < 5; ++turn) {
        TileGameButton* card = game.Cards()[turn * 7];
        game.ButtonClicked(*card);
        // The card has to finish its turn before its text is read and the next one is tapped.
        Frames(30);
        EXPECT_TRUE(card->isOpened());
        EXPECT_FALSE(card->result->GetText().empty());
        EXPECT_EQ(card->result->GetColor(), engine::Color::White()) << "tokens are written in white";
    }
    Shot("casino-3-tiles");
    EXPECT_FALSE(game.Manager().Game().CanMove());
    EXPECT_TRUE(Shown(window, "TilesGameTab/Panel/ResultPopup"));
    EXPECT_TRUE(Shown(window, "TilesGameTab/Panel/ResultPopup/Win"));
    EXPECT_FALSE(Shown(window, "TilesGameTab/Panel/ResultPopup/Bets/Bet500"));
    // One save for the whole game, not one for each card.
    EXPECT_EQ(reports.saves, 1);
    const float tokens = Count("token");
    // Five tokens of at least 0.1 each make at least 0.5.
    EXPECT_GE(tokens, 0.5f);
    EXPECT_EQ(TextOf(window, "TilesGameTab/Panel/ResultPopup/Data/Tokens"),
              engine::text::Format("{0:0.0}", game.Manager().Game().TokensWon));

    // An open card does not turn again nor call back.
    TileGameButton& first = *game.Cards()[0];
    // Card 0 was opened in the first turn above. The wait is as long as a whole turn, so a late
    // callback would be noticed.
    bool called = false;
    first.SetOpenStateImage(nullptr, "9", TilesCardsGame::CellType::BonusToken, [&] { called = true; });
    Frames(30);
    EXPECT_FALSE(called);
}

TEST_F(CasinoTest, ACardWritesItsAmountByItsKind) {
    CasinoWindow& window = Open();
    TileGameButton& card = *Tiles(window).Cards()[0];
    using Cell = TilesCardsGame::CellType;
    struct Case {
        Cell type;
        const char* text;
        const char* shown;
    };
    // Steps are cut to a whole number, not rounded: 2.6 becomes +2. Tokens keep their fraction and
    // have no plus sign, and a lock shows no number even when it is given 10.
    for (const Case& c : std::vector<Case>{{Cell::AdditionalSteps5X, "5", "+5"}, {Cell::AdditionalSteps, "2.6", "+2"},
                                           {Cell::Lock, "10", ""}, {Cell::BonusToken, "0.4", "0.4"}, {Cell::Empty, "", ""}}) {
        card.SetText(c.type, c.text);
        EXPECT_EQ(card.result->GetText(), c.shown) << c.text;
        EXPECT_EQ(card.result->GetGameObject().Parent()->ActiveSelf(), *c.shown != '\0') << "a band only under an amount";
    }
}

TEST_F(CasinoTest, TheResultPanelShowsAWinOfTokensAloneAndTheLargeBetsWithRisk) {
    CasinoWindow& window = Open();
    TileGameResultPopup& panel = *Find(window, "TilesGameTab/Panel/ResultPopup").GetComponent<TileGameResultPopup>();
    TilesCardsGame won(6, 6);
    // 0.4 is a win although it is less than one whole token, so a check that cuts the amount to an
    // integer would wrongly show the losing panel.
    won.TokensWon = 0.4f;
    panel.GetGameObject().SetActive(true);
    panel.UpdateView(won);
    EXPECT_TRUE(panel.WinPanel->ActiveSelf());
    EXPECT_FALSE(panel.LosePanel->ActiveSelf());
    EXPECT_EQ(panel.TokensWon->GetText(), "0.4");
    EXPECT_EQ(panel.LocksWon->GetText(), "0");
    EXPECT_FALSE(panel.Button10X->ActiveSelf());
    SetCount("!Risk", 1);
    // A fresh game has won nothing, so the losing panel shows. Risk was bought after the first
    // update, so UpdateView has to look it up anew on each call.
    panel.UpdateView(TilesCardsGame(6, 6));
    EXPECT_TRUE(panel.LosePanel->ActiveSelf());
    EXPECT_TRUE(panel.Button10X->ActiveSelf() && panel.Button100X->ActiveSelf());
}

}  // namespace
