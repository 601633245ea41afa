// The leaders window over the shipped data and templates: hiring a leader from
// its panel, the respec's price and button, and the respec through its prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/leaders/Leaders.h"
#include "screens/leaders/LeadersWindow.h"
#include "tests/screens/WindowFixture.h"
#include "ui/lists/ModificatorsPackCtrl.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/hints/OpenHintCellButton.h"

namespace {

using screens_test::Shot;

// Keeps every reported price in order, so a test can tell both how often a respec was paid and for
// how much.
class RecordingRespecs final : public IRespecReports {
public:
    void RecordRespec(float diamonds) override { spent.push_back(diamonds); }
    std::vector<float> spent;
};

class LeadersTest : public screens_test::WindowTest {
protected:
    void SetUp() override {
        KeepLeadersClassesLinked();
        WindowTest::SetUp();
    }
    void BindMore() override {
        container.Bind<IRespecReports>().FromInstance(respecs);
        container.Bind<IHintPanelServices>().FromInstance(hints);
    }
    LeadersWindow& Open() {
        SetCount("!Leaders_tab", 1);
        host->ShowWindow("LeadersWindow");
        Frames(10);
        auto* window = dynamic_cast<LeadersWindow*>(host->GetCurrentWindow());
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Ids of the leader cells in hierarchy order. Cells already marked for destruction are still
    // in the tree after a list rebuild, so they are skipped, and asking for an OpenHintCellButton
    // leaves out setters that cannot open a panel.
    std::vector<std::string> Listed(LeadersWindow& window) {
        std::vector<std::string> ids;
        for (auto* cell : window.GetGameObject().GetComponentsInChildren<UIQuerryBaseObjectSetter>(false))
            if (cell->CurrentModification() && !cell->GetGameObject().IsDestroyPending() &&
                cell->GetGameObject().GetComponent<OpenHintCellButton>())
                ids.push_back(cell->CurrentModification()->Id);
        return ids;
    }
    // Clicks the cell with this id and gives the panel a second of frames to appear. A matching
    // setter without the button does not end the search, and null means no clickable cell had the
    // id or no active panel turned up.
    LeaderHintPanelController* OpenCell(LeadersWindow& window, const std::string& id) {
        for (auto* cell : window.GetGameObject().GetComponentsInChildren<UIQuerryBaseObjectSetter>(false))
            if (cell->CurrentModification() && cell->CurrentModification()->Id == id)
                if (auto* button = cell->GetGameObject().GetComponent<OpenHintCellButton>()) {
                    button->OnButtonClick();
                    Frames(60);
                    return window.GetGameObject().GetComponentInChildren<LeaderHintPanelController>(false);
                }
        return nullptr;
    }
    RecordingRespecs respecs;
    screens_test::QuietHintServices hints;
};

TEST_F(LeadersTest, ALeaderIsHiredFromItsPanelWithItsQuoteAndDescription) {
    SetCount("titles", 1);
    SetCount("gold", 0);
    LeadersWindow& window = Open();
    EXPECT_EQ(Listed(window), (std::vector<std::string>{"khrysos", "builder", "sage"}));
    EXPECT_EQ(window.leadersCountLabel->GetText(), "Titles: 1");
    LeaderHintPanelController* panel = OpenCell(window, "khrysos");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->QuoteDescriptionLabel->GetText(), "Gold sleeps best behind thick walls.");
    EXPECT_TRUE(panel->DescriptionPanel->ActiveSelf());
    Shot("leaders-1-panel");
    // Read before the hire, so the check is on the rise of 250 and holds whatever the store's size
    // was.
    const float vault = InventoryBridge::Instance().GetMaxCountOf("gold");
    panel->OnBuy();
    Frames(2);
    EXPECT_FLOAT_EQ(Count("titles"), 0);
    EXPECT_FLOAT_EQ(Count("!khrysos"), 1);
    EXPECT_FLOAT_EQ(InventoryBridge::Instance().GetMaxCountOf("gold"), vault + 250);
}

// The button follows the price; the respec goes through its prompt and gives the titles back.
TEST_F(LeadersTest, TheRespecIsOfferedAtItsPriceAndGivesTheTitlesBackThroughItsPrompt) {
    LeadersWindow& window = Open();
    // One diamond short of the price of 8, the nearest amount that must be refused.
    SetCount("diamond", 7);
    Frames(1);
    EXPECT_FALSE(window.RespecAffordable());
    EXPECT_EQ(window.BuyButton->GetSprite(), window.ButtonUnavailable);
    SetCount("diamond", 8);
    // The leader is put in place directly and the titles are emptied, so the one title counted
    // later can come only from the respec.
    SetCount("!khrysos", 1);
    SetCount("titles", 0);
    Frames(1);
    EXPECT_TRUE(window.RespecAffordable());
    EXPECT_EQ(window.respecPopup->setter->CountLabel->GetText(), "8/8");
    // Asking is not paying: the diamonds, the leader and the report are checked after the prompt
    // is answered yes.
    window.Respec();
    Frames(3);
    ASSERT_NE(window.OpenPrompt(), nullptr);
    Shot("leaders-2-prompt");
    window.OpenPrompt()->OnYesClick();
    Frames(2);
    EXPECT_EQ(window.OpenPrompt(), nullptr);
    EXPECT_FLOAT_EQ(Count("diamond"), 0);
    EXPECT_FLOAT_EQ(Count("titles"), 1);
    EXPECT_FLOAT_EQ(Count("!khrysos"), 0);
    EXPECT_EQ(respecs.spent, std::vector<float>{8});
    EXPECT_EQ(LeadersWindow::GetDiamondsCost(), 14) << "the next respec costs more";
    EXPECT_NE(window.respecPopup->setter->CountLabel->GetText().find("14"), std::string::npos);

    // No diamonds are left and the price is now 14, yet the prompt is still expected to open, as
    // its no button is pressed right through the pointer.
    window.Respec();
    Frames(3);
    window.OpenPrompt()->OnNoClick();
    Frames(2);
    EXPECT_EQ(respecs.spent.size(), 1u) << "no is no";
}

// An empty description id has to hide the description block, even on a panel that was already
// filled from a row.
TEST_F(LeadersTest, ALeaderWithoutADescriptionHidesItsPanel) {
    SetCount("titles", 1);
    LeadersWindow& window = Open();
    LeaderHintPanelController* panel = OpenCell(window, "builder");
    ASSERT_NE(panel, nullptr);
    // A copy of the row is changed, because the keeper shares the original with everything else
    // that looks the leader up.
    auto row = std::make_shared<Modification>(*ModificationsKeeper::Instance().GetById("builder"));
    row->DescriptionLocId = "";
    panel->FillData(row);
    EXPECT_FALSE(panel->DescriptionPanel->ActiveSelf());
}

}  // namespace
