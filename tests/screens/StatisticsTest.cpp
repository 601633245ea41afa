/*
 * Opens the statistics popup as a player would, by the button on the quests window, and reads its
 * rows back as a column of names and a column of values. The figures come from inventory counts
 * set by the test and from a fake profile bound into the container. Counts must be set before the
 * popup opens, because an open view keeps the figures it started with. The Age singleton is reset
 * around each test, so no age carries over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/ages/Age.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "screens/quests/HomeScreen.h"
#include "screens/quests/QuestsWindow.h"
#include "screens/statistics/StatisticsPopup.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

// These two values appear unchanged in the "Total knowledge" and "Technology level" rows.
class FakeStatisticsProfile final : public IStatisticsProfile {
public:
    float TotalKnowledgeSpent() const override { return knowledge; }
    int32_t NumberOfTechnologiesPurchased() const override { return techs; }
    float knowledge = 12.5f;
    int32_t techs = 6;
};

class StatisticsTest : public MainScreenTest {
protected:
    void BindMore() override {
        Age::ResetInstance();
        container.Bind<IStatisticsProfile>().FromInstance(profile);
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        Age::ResetInstance();
    }

    // Installs the quests window on the first call only, then shows it and taps its button.
    // Returns null when the window or the popup is not active, and can be called again in a test
    // to reopen the popup.
    StatisticsPopup* OpenStatistics() {
        if (!installed) {
            installed = InstallQuestsWindow(*root);
            // The window joins the tree after the fixture has been set up, so its dependencies are
            // injected by hand. It is searched for among inactive objects too, as it has not been
            // shown yet.
            if (auto* window = root->GetComponentInChildren<QuestsWindow>(true))
                window->GetGameObject().InjectAll(container);
        }
        host->ShowWindow("QuestsWindow");
        Frame();
        home = root->GetComponentInChildren<QuestsWindow>();
        if (!home) return nullptr;
        Tap(home->statisticsButton.Get()->GetGameObject());
        Frames(2);
        return root->GetComponentInChildren<StatisticsPopup>();
    }
    static std::vector<std::string> Column(const StatisticsPopup& view, bool names) {
        std::vector<std::string> column;
        for (StatisticPanelLabel* row : view.Rows())
            column.push_back((names ? row->nameLabel : row->valueLabel).Get()->GetText());
        return column;
    }

    ModificationsInventoryLink modifications;
    FakeStatisticsProfile profile;
    QuestsWindow* home = nullptr;
    bool installed = false;
};

TEST_F(StatisticsTest, TheFirstOpeningShowsTheSevenFiguresInOrderOnAlternatingStripes) {
    SetCount("!restart", 2);
    SetCount("expansion", 3);
    SetCount("!house", 2.7f);  // counts 2
    SetCount("!lumbermill", 0.5f);  // counts nothing
    // Counted twice: as the highest library, and in the building total, where 2.7 gives 2, 0.5
    // gives 0 and 4 gives 4, making 6.
    SetCount("!library", 4);
    SetCount("territory", 12.5f);
    Age::Instance().Init();
    StatisticsPopup* view = OpenStatistics();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(*view, true),
              (std::vector<std::string>{"Legacy resets", "Battles won", "Total buildings", "Total knowledge",
                                        "Highest library", "Total territory", "Technology level"}));
    EXPECT_EQ(Column(*view, false), (std::vector<std::string>{"2", "3", "6", "12.5", "4", "12.5", "6"}))
        << "the library counts as a building too";
    std::vector<bool> stripes;
    // Rows alternate from a light first one, so those at even indexes are light and seven rows
    // both start and end light.
    for (StatisticPanelLabel* row : view->Rows()) stripes.push_back(row->IsLight());
    EXPECT_EQ(stripes, (std::vector<bool>{true, false, true, false, true, false, true}));
    EXPECT_EQ(view->okayButton.Get()->GetText(), "OKAY");
    EXPECT_EQ(view->shareButton.Get()->GetText(), "Share");
    EXPECT_EQ(view->ageNameLabel.Get()->GetText(), "Stone age");
    EXPECT_NE(view->ageNameImage.Get()->GetSprite(), nullptr) << "the stone age's title";

    // Writes a picture only when the variable names a folder, so ordinary runs leave no file. The
    // canvases are updated first so that the capture shows the current layout.
    if (const char* folder = std::getenv("BRAMBLEHOLT_TEST_SHOTS")) {
        engine::Canvas::ForceUpdateCanvases();
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(folder) / "statistics.png", engine::ImageFormat::Png);
    }
}

TEST_F(StatisticsTest, FiguresAreReadWhenTheViewOpensAndOkayHidesIt) {
    StatisticsPopup* view = OpenStatistics();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(*view, false)[0], "0");
    // "!restart" feeds the first row, the legacy resets. The two frames after it would give a view
    // that refreshed itself time to show 1.
    SetCount("!restart", 1);
    Frames(2);
    EXPECT_EQ(Column(*view, false)[0], "0") << "an open view keeps the figures it opened with";

    Tap(view->_okayButton.Get()->GetGameObject());
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    // The button has to work again once the popup is hidden, since the reopening below taps it.
    EXPECT_TRUE(home->statisticsButton.Get()->Interactable());
    ASSERT_EQ(OpenStatistics(), view) << "the rows are made once";
    EXPECT_EQ(Column(*view, false)[0], "1");
    // Seven and not fourteen: reopening refills the existing rows instead of adding a second set.
    EXPECT_EQ(view->Rows().size(), 7u);
}

}  // namespace
