// The village grows into the agriculture age: the quest chain claimed as it
// goes, a farmer, a scholar and a warehouse, the workshop and its first
// planks, knowledge invested in the economy, agriculture researched, the new
// age's panels, and the statistics on the home window.

#include <gtest/gtest.h>

#include <string>

#include "economy/ages/Age.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/EffectsKeeper.h"
#include "screens/ages/AgePanels.h"
#include "screens/crafting/CraftingWindow.h"
#include "screens/panel/HintPanelController.h"
#include "screens/quests/QuestsWindow.h"
#include "screens/statistics/StatisticsPopup.h"
#include "screens/technologies/NewTechPopup.h"
#include "tests/game/KingdomPlay.h"

namespace kingdom_play {

void KingdomPlayTest::EnterNewAge(const std::string& age, float diamondsBefore, const std::string& shotName) {
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, age);
    auto* home = engine::FindObjectOfType<QuestsWindow>();
    ASSERT_NE(home, nullptr) << "the new age is shown on the home window";
    ChangeAgePanel* panel = home->changeAgePanel.Get();
    ASSERT_TRUE(panel && panel->GetGameObject().ActiveInHierarchy()) << "no panel for " << age;
    // Paid as the new age came, once: what its reward row gives.
    const std::string reward = age + "_reward";
    ASSERT_GE(Count(age + "_reward_paid"), 1) << reward << " not paid";
    ASSERT_TRUE(RunUntil([&] { return panel->okeyButton->Interactable(); }, 5)) << "the panel never let go";
    if (!shotName.empty()) Shot(shotName);
    float shown = 0;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(Row(reward)->ActivationEffectId))
        if (effect->TargetId == "diamond") shown += effect->TargetAmount;
    EXPECT_GT(shown, 0);
    EXPECT_FLOAT_EQ(Count("diamond"), diamondsBefore + shown);
    EXPECT_EQ(panel->_rewardCountText->GetText(), engine::text::ToString(shown)) << "the panel shows the diamonds paid";
    TapObject(panel->okeyButton->GetGameObject());
    EXPECT_FALSE(panel->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Find("MainScreen/SafeArea/TabBar") && Find("MainScreen/SafeArea/TabBar")->ActiveInHierarchy())
        << "the tab bar is back";
}

void KingdomPlayTest::PlayFirstCraftsAndAge() {
    // The chain's quests that the first hour finished.
    for (const char* quest : {"quest_woodcutter", "quest_houses", "quest_library", "quest_masonry"}) {
        ClaimQuest(quest, std::string(quest) == "quest_woodcutter" ? "13-quest-chain" : "");
        if (HasFatalFailure()) return;
    }

    // A farmer feeds the scholar to come; both have their quest.
    EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "farmer", 900, "13-jobs");
    ClaimQuest("quest_farmer");
    EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "scholar", 900);
    ClaimQuest("quest_scholar");
    EarnAndBuy("Facilities", "FacilitiesWindow", "FacilitiesHintPanel", "warehouse", 900, "14-facilities");
    ClaimQuest("quest_warehouse");
    if (HasFatalFailure()) return;

    // The workshop opens the crafting window; one tap there makes planks from wood.
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "workshop", 1800);
    ASSERT_GE(Count("!Crafting_tab"), 1) << "the workshop opened no crafting";
    ASSERT_TRUE(WaitUntil([&] { return Affordable("craft_plank"); }, 600));
    {
        engine::GameObject* window = OpenTab("Crafting", "CraftingWindow");
        ASSERT_NE(window, nullptr);
        Shot("15-crafting");
        HintPanelController* panel = OpenPanel(*window, "CraftingHintPanel", "craft_plank");
        ASSERT_NE(panel, nullptr);
        Shot("15-crafting-panel");
        const int crafts = CraftingHintController::CraftsPerTap();
        ASSERT_GE(crafts, 1);
        const float planks = Count("plank");
        const float wood = Count("wood");
        engine::GameObject* buy = Descendant(panel->GetGameObject(), "Buy");
        ASSERT_NE(buy, nullptr);
        TapObject(*buy, 1);
        EXPECT_FLOAT_EQ(Count("plank"), planks + crafts * Change("craft_plank", "plank"));
        EXPECT_NEAR(Count("wood"), wood + crafts * Change("craft_plank", "wood"), Slack("wood"));
        Frames(20);
        Shot("16-crafted");
    }

    // Knowledge invested in the economy tree, ten at a time, as far as its quest asks.
    Invest("Economy", 10);
    Shot("17-tree");
    Invest("Economy", 50);
    ClaimQuest("quest_economy");
    if (HasFatalFailure()) return;

    // Agriculture: its popup, then the new age with its reward panel.
    ASSERT_EQ(Age::Instance().CurrentAge()->Id, "!stone_age");
    const float diamonds = Count("diamond");
    Research("Agriculture");
    if (HasFatalFailure()) return;
    EnterNewAge("!agriculture_age", diamonds, "18-new-age");
    if (HasFatalFailure()) return;
    Shot("19-home-new-age");
    ClaimQuest("quest_agriculture");
    if (HasFatalFailure()) return;

    // The statistics on the home window.
    {
        auto* home = engine::FindObjectOfType<QuestsWindow>();
        ASSERT_NE(home, nullptr);
        TapObject(home->statisticsButton->GetGameObject());
        auto* stats = engine::FindObjectOfType<StatisticsPopup>();
        ASSERT_NE(stats, nullptr) << "the statistics did not open";
        Shot("20-statistics");
        EXPECT_EQ(stats->GetHighestLibrary(), "1");
        int buildings = 0;
        for (const auto& row : ModificationsKeeper::Instance())
            if (row->ModificationType == "Building") buildings += static_cast<int>(Count("!" + row->Id));
        EXPECT_EQ(stats->GetTotalBuildings(), std::to_string(buildings));
        TapObject(stats->_okayButton->GetGameObject());
        EXPECT_EQ(engine::FindObjectOfType<StatisticsPopup>(), nullptr);
    }
}

}  // namespace kingdom_play
