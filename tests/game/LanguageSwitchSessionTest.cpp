/*
 * Builds the game's windows in English, switches the language to French and reports active labels
 * that still show English. No word list is kept here: the localization rows are paired by id into
 * a map from English to French, and a label counts as left over when its whole text is a key of
 * that map. Both tests keep the same order: start the game, give the tab items, show the windows,
 * switch, run some frames, scan. Windows must be shown before the switch, since one first built in
 * French would say nothing about refreshing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/LocalizationSignals.h"
#include "screens/buildings/BuildingSetter.h"
#include "tests/game/GameTestSupport.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/popups/PopupsController.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// Prepends each parent's name on the way up, so the root comes first, as in "Root/Panel/Label",
// and a failure message tells where the label sits.
std::string PathOf(const engine::GameObject& node) {
    std::string path = node.Name();
    for (const engine::GameObject* up = node.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// Every visible label of the whole game, after a switch to French.
class LanguageSwitchSessionTest : public game_test::WholeGameTest {
protected:
    LanguageSwitchSessionTest() : WholeGameTest(0.05, "device-e2e-language") {}

    void Give(const std::string& id, float amount) { InventoryBridge::Instance().AddToInventory(id, amount, nullptr); }

    // English texts whose French text differs, to the French text.
    static std::map<std::string, std::string> EnglishToFrench() {
        // French rows are gathered in a pass of their own, so the pairing below does not depend on
        // the order of the rows.
        std::map<std::string, std::string> french;
        for (const auto& row : LocalizationKeeper::Instance().FindAllFor([](const auto&) { return true; }))
            if (row && row->Language == "fr") french[row->Id] = row->Text;
        std::map<std::string, std::string> byEnglish;
        for (const auto& row : LocalizationKeeper::Instance().FindAllFor([](const auto&) { return true; })) {
            // An empty English text as a key would make every blank label count as untranslated.
            if (!row || row->Language != "en" || row->Text.empty()) continue;
            auto it = french.find(row->Id);
            // Texts equal in both languages are left out, as a label showing one could not be told
            // apart. When two ids share an English text the first pair stays; the scan only looks
            // at the key.
            if (it != french.end() && it->second != row->Text) byEnglish.emplace(row->Text, it->second);
        }
        // Detail-panel descriptions are read from the English rows whatever the language.
        for (const auto& row : ModificationsKeeper::Instance().GetAllItems())
            if (row && !row->DescriptionLocId.empty())
                byEnglish.erase(LocalizationKeeper::Instance().LocalizeDesrLogic(row->DescriptionLocId));
        // The erasing goes by text, not by id: a description that equals another label's English
        // text takes that label out of the check too.
        return byEnglish;
    }

    // Visible labels still showing an English text that has a French one.
    static std::vector<std::string> EnglishLeft(const std::map<std::string, std::string>& english) {
        std::vector<std::string> left;
        for (engine::Text* label : engine::FindObjectsOfType<engine::Text>()) {
            const engine::GameObject& node = label->GetGameObject();
            // Hidden windows are not judged here, so the tests show each one again before scanning
            // for it.
            if (!node.ActiveInHierarchy() || node.IsDestroyPending()) continue;
            // Only a whole match counts: with "Wood" as a key, a label reading "Wood: 5" is not
            // reported.
            if (english.contains(label->GetText())) left.push_back(PathOf(node) + ": \"" + label->GetText() + "\"");
        }
        return left;
    }

    // The language is set before the signal is fired, so a listener that rereads its texts at once
    // gets the new ones. Needs a started game, as the bus comes from its container.
    void SwitchTo(const std::string& language) {
        LocalizationKeeper::Instance().SetCurrentLanguage(language);
        bootstrap->Container()->Resolve<engine::di::SignalBus>().Fire(LocalizationSignals::LanguageChanged{});
    }
};

TEST_F(LanguageSwitchSessionTest, EveryVisibleTextOfOpenWindowsAndPopupsFollowsTheSwitch) {
    ASSERT_NE(StartGame(), nullptr);
    Seconds(8);
    for (const char* owned : {"!library", "!Technologies_tab", "!Jobs_tab", "!Buildings_tab", "!Facilities_tab"})
        Give(owned, 1);
    Give("wood", 500);
    Give("food", 500);
    auto* host = engine::FindObjectOfType<ModificationPanelBehaviour>();
    ASSERT_NE(host, nullptr);

    // Windows built in English and kept, then the busiest one with its panel and a popup on top.
    host->ShowWindow("TechnologiesWindow");
    Seconds(1);
    host->ShowWindow("JobsWindow");
    Seconds(1);
    host->ShowWindow("BuildingsWindow");
    Seconds(1);
    auto cells = engine::FindObjectsOfType<BuildingSetter>();
    ASSERT_FALSE(cells.empty());
    // Any cell will do, so the first one found is used, and its handler is called directly instead
    // of through a tap.
    cells.front()->GetGameObject().GetComponent<OpenHintCellButton>()->OnButtonClick();
    Seconds(1);
    auto* popups = engine::FindObjectOfType<PopupsController>();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->Show("SettingsPopup"), nullptr);
    Seconds(1);

    const std::map<std::string, std::string> english = EnglishToFrench();
    // Guards the checks below: with an empty map or screens already in French they would pass
    // without testing anything.
    ASSERT_FALSE(EnglishLeft(english).empty()) << "the screens start in English";

    SwitchTo("fr");
    // Nothing is shown again between the switch and this scan, so the open window, its panel and
    // the popup have to change by themselves.
    Seconds(0.2);
    std::vector<std::string> left = EnglishLeft(english);
    EXPECT_TRUE(left.empty()) << "still English after the switch:\n" << testing::PrintToString(left);

    for (const char* window : {"JobsWindow", "TechnologiesWindow", "BuildingsWindow"}) {
        host->ShowWindow(window);
        Seconds(1);
        left = EnglishLeft(english);
        // An expectation, not an assertion, so one run names each window that fails.
        EXPECT_TRUE(left.empty()) << window << " shown again, still English:\n" << testing::PrintToString(left);
    }
}

// Every window of a kingdom with all its tabs, each built in English and shown again in French.
TEST_F(LanguageSwitchSessionTest, EveryWindowBuiltBeforeTheSwitchShowsFrenchWhenShownAgain) {
    ASSERT_NE(StartGame(), nullptr);
    Seconds(8);
    for (const char* owned : {"!library", "!Buildings_tab", "!Facilities_tab", "!Jobs_tab", "!Technologies_tab",
                              "!Crafting_tab", "!Military_tab", "!Casino_tab", "!Market_tab", "!Leaders_tab",
                              "!Dock_tab", "!Legacy_tab", "!Store_tab", "!Heirloom_tab"})
        Give(owned, 1);
    auto* host = engine::FindObjectOfType<ModificationPanelBehaviour>();
    ASSERT_NE(host, nullptr);
    // Buildings, Jobs and Technologies are missing here because the test above covers them.
    const std::vector<std::string> windows = {"FacilitiesWindow", "CraftingWindow", "MilitaryWindow",
                                              "MarketWindow",     "LeadersWindow",  "CasinoWindow",
                                              "HeirloomWindow",   "LegacyWindow",   "ShopWindow",
                                              "TransportationWindow", "QuestsWindow"};
    for (const std::string& window : windows) {
        host->ShowWindow(window);
        Seconds(1);
    }
    const std::map<std::string, std::string> english = EnglishToFrench();
    SwitchTo("fr");
    Seconds(0.2);
    for (const std::string& window : windows) {
        host->ShowWindow(window);
        Seconds(1);
        const std::vector<std::string> left = EnglishLeft(english);
        EXPECT_TRUE(left.empty()) << window << " shown again, still English:\n" << testing::PrintToString(left);
    }
}

}  // namespace
