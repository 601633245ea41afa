// A new player's first hour: the tutorial's first stage, the first houses and
// jobs, the library, a technology, the store, the sound and the language.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/settings/SelectLanguagePopup.h"
#include "screens/settings/SettingsPopup.h"
#include "tests/game/KingdomPlay.h"
#include "ui/topbar/TopBar.h"

namespace kingdom_play {

void KingdomPlayTest::PlayFirstHour() {
    Shot("01-home");

    // The first house, from the buildings window's first cell and its panel.
    ASSERT_TRUE(RunUntil([&] { return Affordable("house"); }, 600)) << "the kingdom never earned its house";
    EXPECT_EQ(BuyInWindow("Building", "BuildingsWindow", "BuildingsHintPanel", "house", "02-buildings"), "house");
    ASSERT_GE(Count("population"), 1) << "the house brought no citizen";

    // A job for the new citizen: a woodcutter, hired in the jobs window the house opened
    // (the tutorial's first stage leads there before the quests).
    ASSERT_TRUE(RunUntil([&] { return Affordable("woodcutter"); }, 600));
    Frames(10);  // the tutorial's next hole shows a few frames after its step starts
    EXPECT_EQ(BuyInWindow("Jobs", "JobsWindow", "JobsHintPanel", "woodcutter", "04-jobs"), "woodcutter");

    // The quest chain's first quest, claimed on the home window: its reward as the data gives it.
    {
        Frames(10);
        Tap(std::string(Tabs) + "Quests");
        engine::GameObject* column = Find(std::string(Host) + "QuestsWindow/Quests/Column");
        ASSERT_TRUE(column && column->ChildCount() > 0) << "no quest listed";
        engine::GameObject* first = Descendant(*column, "QuestRow");
        ASSERT_NE(first, nullptr);
        TapObject(*first, 30);
        Shot("03-quest");
        const float reward = Change("quest_house", "wood");
        ASSERT_GT(reward, 0);
        const float wood = Count("wood");
        Tap(std::string(Host) + "QuestsWindow/Quests/DetailAnchor/Detail/Claim", 1);
        EXPECT_EQ(Count("!quest_house"), 1) << "the first quest was not claimed";
        EXPECT_NEAR(Count("wood"), std::min(wood + reward, WoodCap()), 0.5f);
        Frames(10);  // the tutorial's overlay goes a few frames after its stage ends
    }

    // Two more houses, a stonecutter and the library, which opens the technologies.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(RunUntil([&] { return Affordable("house"); }, 900));
        EXPECT_EQ(BuyInWindow("Building", "BuildingsWindow", "BuildingsHintPanel", "house"), "house");
    }
    ASSERT_TRUE(RunUntil([&] { return Affordable("stonecutter"); }, 900));
    EXPECT_EQ(BuyInWindow("Jobs", "JobsWindow", "JobsHintPanel", "stonecutter"), "stonecutter");
    ASSERT_TRUE(RunUntil([&] { return Affordable("library"); }, 1800)) << "the library never became affordable";
    EXPECT_EQ(BuyInWindow("Building", "BuildingsWindow", "BuildingsHintPanel", "library", "05-library"), "library");
    EXPECT_GE(Count("!Technologies_tab"), 1);

    // The first technology: masonry from the research page, announced by its popup.
    ASSERT_TRUE(RunUntil([&] { return Affordable("Masonry"); }, 1800)) << "masonry never became affordable";
    EXPECT_EQ(BuyInWindow("Tech", "TechnologiesWindow", "TechHintPanel", "Masonry", "06-technologies"), "Masonry");
    Frames(20);
    engine::GameObject* newTech = Find("MainScreen/Popups/NewTechPopup");
    ASSERT_TRUE(newTech && newTech->ActiveInHierarchy()) << "no new-technology popup";
    Shot("07-new-technology");
    Tap("MainScreen/Popups/NewTechPopup/Content/Ok");
    EXPECT_EQ(Find("MainScreen/Popups/NewTechPopup"), nullptr);

    // A purchase in the store with diamonds: the first boost, paid as its row says.
    {
        Tap("MainScreen/SafeArea/TopBar/Diamonds");
        engine::GameObject* shop = Find(std::string(Host) + "ShopWindow");
        ASSERT_TRUE(shop && shop->ActiveInHierarchy()) << "the diamonds did not open the store";
        Shot("08-store");
        const float price = -Change("boost_instant", "diamond");
        ASSERT_GT(price, 0);
        ASSERT_GE(Count("diamond"), price) << "a new kingdom cannot afford the first boost";
        const float diamonds = Count("diamond");
        Tap(std::string(Host) + "ShopWindow/Body/Items/Boost/Viewport/Content/Regular/shopItemTemplate/Buy");
        EXPECT_FLOAT_EQ(Count("diamond"), diamonds - price);
        Shot("09-store-bought");
    }

    // The settings: the sound switch, then the game in French and back.
    {
        TopBar* bar = engine::FindObjectOfType<TopBar>();
        ASSERT_TRUE(bar && bar->_settingsButton);
        TapObject(bar->_settingsButton->GetGameObject());
        auto* settings = engine::FindObjectOfType<SettingsPopup>();
        ASSERT_NE(settings, nullptr);
        Shot("10-settings");
        const bool sound = PlayerDataHandler::Instance().PlayerData().AudioActive;
        TapObject(settings->_audioToggle->GetGameObject());
        EXPECT_NE(PlayerDataHandler::Instance().PlayerData().AudioActive, sound);
        TapObject(settings->_audioToggle->GetGameObject());
        EXPECT_EQ(PlayerDataHandler::Instance().PlayerData().AudioActive, sound);

        const std::string english = LocalizationKeeper::Instance().Localize("buildings_info_title");
        for (const std::string language : {"fr", "en"}) {
            settings = engine::FindObjectOfType<SettingsPopup>();
            ASSERT_NE(settings, nullptr);
            TapObject(settings->_languageButton->GetGameObject());
            auto* picker = engine::FindObjectOfType<SelectLanguagePopup>();
            ASSERT_NE(picker, nullptr);
            const auto& entries = picker->EntryLanguages();
            const auto at = std::find(entries.begin(), entries.end(), language);
            ASSERT_NE(at, entries.end()) << language;
            picker->languagesRect->SetSelectedIndex(static_cast<int>(at - entries.begin()));
            Frames(10);
            if (language == "fr") Shot("11-language");
            TapObject(picker->_okayButton->GetGameObject());
            EXPECT_EQ(LocalizationKeeper::Instance().GetCurrentLanguage(), language);
            const std::string shown = LocalizationKeeper::Instance().Localize("buildings_info_title");
            if (language == "fr") {
                EXPECT_NE(shown, english) << "the buildings' title is the same in French";
                Shot("12-settings-french");
            } else {
                EXPECT_EQ(shown, english);
            }
        }
        settings = engine::FindObjectOfType<SettingsPopup>();
        if (settings) TapObject(settings->_closeButton->GetGameObject());
    }
}

}  // namespace kingdom_play
