/*
 * Drives the legacy window from its gated prestige button to the answers of its prompt, and checks
 * how a legacy cost is written. Tests set the inventory first, since the gate is read when the
 * window shows, then open the window, tap the button and answer the prompt. The outcome is read
 * from the item counts, the prompt's state and a recording session bound into the container. The
 * last test leaves the window out and feeds a rule straight to the cost line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "economy/ages/Age.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/legacy/ExploreNewContinent.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/Rule.h"
#include "screens/legacy/LegacyWindow.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/hints/OpenHintCellButton.h"

using namespace ui_test;

namespace {

// Counts the two calls that can be told apart from outside, the move to the quests and the
// prestige sound. The remaining calls are empty because the interface demands them.
class RecordingLegacySession final : public ILegacySession {
public:
    void UpdateActiveTabs() override {}
    void PrestigeResetButtons() override {}
    void MoveToQuestWindow() override { ++movedToQuests; }
    void PlayPrestigeSound() override { ++prestigeSounds; }
    void DisableTutorial() override {}
    void VeryLateInit() override {}
    void CheckQuestWindow() override {}
    void SetPrestigeGained() override {}
    void AddHCPurchaseEvent(const std::string&, float) override {}
    int movedToQuests = 0;
    int prestigeSounds = 0;
};

class LegacyWindowTest : public MainScreenTest {
protected:
    void BindMore() override {
        // The age is a singleton and would carry its state from one test into the next, so it is
        // dropped here and again in TearDown.
        Age::ResetInstance();
        container.Bind<HeirloomRepository>().FromInstance(heirlooms);
        container.Bind<ILegacySession>().FromInstance(session);
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        // Comes after the base teardown, so an age used during that teardown is dropped as well.
        Age::ResetInstance();
    }

    LegacyWindow* OpenLegacy() {
        host->ShowWindow("LegacyWindow");
        Frames(2);
        return root->GetComponentInChildren<LegacyWindow>();
    }
    // Goes through the buildings window and back, which makes the legacy window show anew and read
    // its gate again.
    void Reopen() {
        host->ShowWindow("BuildingsWindow");
        Frame();
        OpenLegacy();
    }
    // Ten territory is worth five legacy on a reset.
    void AKingdomWithDocks(float diamonds) {
        SetCount("!docks", 1);
        SetCount("territory", 10);
        SetCount("wood", 100);
        SetCount("legacy", 2);
        SetCount("diamond", diamonds);
    }
    // Taps the button's object instead of calling its handler, so a disabled button can be seen to
    // do nothing. The result is null when no prompt came up.
    PromptOrBuyPopup* Press(LegacyWindow& window) {
        Tap(window.PrestigeButton.Get()->GetGameObject());
        Frame();
        return window.Prompt();
    }

    // With BRAMBLEHOLT_TEST_SHOTS set, the screen as it is now goes to that folder.
    static void Shot(const std::string& name) {
        // Without the variable nothing is drawn or written, so an ordinary run leaves no pictures
        // behind.
        const char* folder = std::getenv("BRAMBLEHOLT_TEST_SHOTS");
        if (!folder) return;
        engine::Canvas::ForceUpdateCanvases();
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(folder) / (name + ".png"), engine::ImageFormat::Png);
    }

    HeirloomRepository heirlooms;
    RecordingLegacySession session;
};

TEST_F(LegacyWindowTest, ThePrestigeButtonWorksOnlyOnceTheDocksStandAndOnlyFromTheNextShowing) {
    LegacyWindow* window = OpenLegacy();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->PrestigeButton.Get()->Enabled());
    EXPECT_FLOAT_EQ(window->_canvasGroupPrestigeButton.Get()->Alpha(), 0.5f);
    EXPECT_EQ(Press(*window), nullptr);
    EXPECT_FALSE(popups->SomePopupOpened());

    SetCount("!docks", 1);
    Frame();
    EXPECT_FALSE(window->PrestigeButton.Get()->Enabled()) << "the gate is looked at when the window shows";
    Reopen();
    EXPECT_TRUE(window->PrestigeButton.Get()->Enabled());
    EXPECT_FLOAT_EQ(window->_canvasGroupPrestigeButton.Get()->Alpha(), 1.0f);
    EXPECT_EQ(window->LegacyAmount.Get()->title.Get()->GetText(), "Legacy 0");
    Shot("legacy-window");

    // A legacy bonus's panel counts its legacy cost in whole legacy.
    auto* depot = root->GetComponentInChildren<OpenHintCellButton>();
    // The first hint button found in the tree is taken, and its panel gets 90 frames to open
    // before the cost line is looked for.
    ASSERT_NE(depot, nullptr);
    depot->OnButtonClick();
    Frames(90);
    auto* cost = root->GetComponentInChildren<LegacyModificationBuyRuleSetter>();
    ASSERT_NE(cost, nullptr);
    EXPECT_NE(cost->CountLabel.Get()->GetText().find("/"), std::string::npos);
    Shot("legacy-bonus");
    // The bonus panel is still open at this point, and the prestige button must work all the same.
    ASSERT_NE(Press(*window), nullptr);
    Frames(30);
    Shot("legacy-prompt");
}

// One answer to the prompt and what it must lead to. The answer and the diamonds owned are the
// input; the rest are expected changes, with legacyGained and diamondsPaid given as differences
// from the starting counts.
struct Answer {
    const char* answer;
    float diamonds;
    float legacyGained;
    bool reset;
    float diamondsPaid;
    bool closed;
    int movedToQuests;
};

class LegacyPromptTest : public LegacyWindowTest, public ::testing::WithParamInterface<Answer> {};

// No changes nothing; yes resets for the legacy; buy pays 20 diamonds for the
// legacy without a reset, and without 20 diamonds does nothing.
TEST_P(LegacyPromptTest, ThePromptNamesTheLegacyOfAResetAndEachAnswerDoesWhatItSays) {
    const Answer& c = GetParam();
    AKingdomWithDocks(c.diamonds);
    LegacyWindow* window = OpenLegacy();
    PromptOrBuyPopup* prompt = Press(*window);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->_titleText.Get()->GetText(), "LEGACY");
    EXPECT_NE(prompt->MainText()->GetText().find("Want to reset progress and get 5 legacy?"), std::string::npos)
        << prompt->MainText()->GetText();

    // Held as a std::string so that the comparisons below look at the text and not at the pointer.
    const std::string answer = c.answer;
    if (answer == "no") Tap(prompt->_noButton.Get()->GetGameObject());
    if (answer == "yes") Tap(prompt->_yesButton.Get()->GetGameObject());
    if (answer == "buy") Tap(prompt->_buyButton.Get()->GetGameObject());
    Frame();
    // A new continent starts from the starting goods; the diamonds are kept on top of its own.
    const auto startOf = [](const char* id) { return ResourcesKeeper::Instance().GetById(id)->CountAtStart; };
    // Starting from 2, both a yes and a paid buy end at 2 + 5 = 7 legacy.
    EXPECT_FLOAT_EQ(Count("legacy"), 2 + c.legacyGained);
    EXPECT_FLOAT_EQ(Count("!restart"), c.reset ? 1 : 0);
    EXPECT_FLOAT_EQ(Count("wood"), c.reset ? startOf("wood") : 100);
    // A buy with 20 ends at 20 - 20 = 0, while a yes keeps the 20 and adds the starting diamonds
    // of the new continent.
    EXPECT_FLOAT_EQ(Count("diamond"), c.diamonds - c.diamondsPaid + (c.reset ? startOf("diamond") : 0));
    EXPECT_EQ(prompt->IsClosed(), c.closed);
    EXPECT_EQ(session.movedToQuests, c.movedToQuests);
    EXPECT_EQ(window->Prompt() == nullptr, c.closed) << "answered, the window lets the prompt go";
}

// 20 and 19 diamonds stand on both sides of the price. With 19 the buy leaves the prompt open and
// nobody is moved to the quests, and a paid buy is the one answer that does move there.
INSTANTIATE_TEST_SUITE_P(Answers, LegacyPromptTest,
                         ::testing::Values(Answer{"no", 20, 0, false, 0, true, 0}, Answer{"yes", 20, 5, true, 0, true, 0},
                                           Answer{"buy", 20, 5, false, 20, true, 1},
                                           Answer{"buy", 19, 0, false, 0, false, 0}));

// Costs round up and holdings round down: an amount of -2.4 reads as a cost of 3. Owning 2.9 shows
// a coloured 2, owning 5 is capped at the cost and shows 3/3.
TEST_F(LegacyWindowTest, ALegacyCostIsShownInWholeLegacyWithAShortageInLightBlue) {
    auto rule = std::make_shared<Rule>();
    rule->Id = "legacy_cost";
    rule->ResourceId = "legacy";
    rule->Amount = -2.4f;
    engine::GameObject& line = engine::GameObject::Create("CostLine");
    auto& setter = line.AddComponent<LegacyModificationBuyRuleSetter>();
    engine::GameObject& count = engine::GameObject::Create("Count", &line);
    setter.CountLabel = &count.AddComponent<engine::Text>();
    for (const auto& [owned, shown] : {std::pair{2.0f, "<color=#9FBCD7FF>2</color>/3"}, std::pair{3.0f, "3/3"},
                                       std::pair{5.0f, "3/3"}, std::pair{2.9f, "<color=#9FBCD7FF>2</color>/3"}}) {
        // The count is set before UpdateData, which writes the label from what is owned at that
        // moment.
        SetCount("legacy", owned);
        setter.UpdateData(rule);
        EXPECT_EQ(setter.CountLabel.Get()->GetText(), shown) << owned << " owned";
    }
    engine::Destroy(&line);
}

}  // namespace
