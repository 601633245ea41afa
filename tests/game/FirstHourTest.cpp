// A new player's first hour, played in the real game through its windows on
// the manual clock: every step taps what a player taps and checks the model's
// counts against what the bundled data says the step costs and gives. A
// screenshot of each window is written to BRAMBLEHOLT_TEST_SHOTS when set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/session/App.h"
#include "game/CompositionRoot.h"
#include "screens/panel/HintPanelController.h"
#include "screens/settings/SelectLanguagePopup.h"
#include "screens/settings/SettingsPopup.h"
#include "ui/topbar/TopBar.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/hints/OpenHintCellButton.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr double FrameSeconds = 1.0 / 15.0;
constexpr const char* Tabs = "MainScreen/SafeArea/TabBar/Scroll/Viewport/Content/";
constexpr const char* Host = "MainScreen/SafeArea/WindowHost/";

class FirstHourTest : public game_test::WholeGameTest {
protected:
    FirstHourTest() : WholeGameTest(FrameSeconds, "device-first-hour") {}

    void SetUp() override {
        WholeGameTest::SetUp();
        logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        events.Install(loop);
    }
    void TearDown() override {
        WholeGameTest::TearDown();
        engine::Debug::RemoveListener(logListener);
    }

    void StartGame() {
        ASSERT_NE(WholeGameTest::StartGame(), nullptr);
        ASSERT_TRUE(RunUntil([] { return engine::GameObject::Find("MainScreen/SafeArea/TabBar"); }, 30))
            << "the main screen never came";
        Frames(30);
    }

    void Frame() {
        events.Process();
        loop.RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until done holds, at most seconds of simulated time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds / FrameSeconds; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // A tap where a finger would land on the object, then a moment to react.
    void Tap(const std::string& path, int framesAfter = 20) {
        engine::GameObject* target = Find(path);
        ASSERT_NE(target, nullptr) << path;
        ASSERT_TRUE(target->ActiveInHierarchy()) << path;
        events.Process();
        events.Tap(engine::RectTransform::Of(*target)->WorldRect().Center());
        loop.RunFrame();
        Frames(framesAfter);
    }
    void Shot(const std::string& name) {
        const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS");
        if (!keep) return;
        engine::Canvas::ForceUpdateCanvases();
        std::filesystem::create_directories(keep);
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / ("first-hour-" + name + ".png"),
                                             engine::ImageFormat::Png);
    }

    // The first active object of that name under root, depth first.
    static engine::GameObject* Descendant(engine::GameObject& root, const std::string& name) {
        for (int i = 0; i < root.ChildCount(); ++i) {
            engine::GameObject* child = root.GetChild(i);
            if (!child || !child->ActiveInHierarchy()) continue;
            if (child->Name() == name) return child;
            if (engine::GameObject* found = Descendant(*child, name)) return found;
        }
        return nullptr;
    }
    void TapObject(engine::GameObject& target, int framesAfter = 20) {
        events.Process();
        events.Tap(engine::RectTransform::Of(target)->WorldRect().Center());
        loop.RunFrame();
        Frames(framesAfter);
    }
    // Buys through a window as a player does: its tab, a cell (the first one, or the
    // one showing row), its panel's buy button. Checks the owned count and every cost
    // against the row's bundled effects, and returns the row bought.
    std::string BuyInWindow(const std::string& tab, const std::string& window, const std::string& panelName,
                            const std::string& row = "", const std::string& shotName = "") {
        Tap(std::string(Tabs) + tab);
        engine::GameObject* shown = Find(std::string(Host) + window);
        EXPECT_TRUE(shown && shown->ActiveInHierarchy()) << window;
        if (!shown) return {};
        if (!shotName.empty()) Shot(shotName);
        // The panel left open on the row from the last visit is the one to use; tapping its cell would close it.
        auto openPanel = [&]() -> HintPanelController* {
            engine::GameObject* panelObject = Descendant(*shown, panelName);
            auto* open = panelObject ? panelObject->GetComponent<HintPanelController>() : nullptr;
            if (open && open->ShowedModification() && (row.empty() || open->ShowedModification()->Id == row))
                return open;
            return nullptr;
        };
        HintPanelController* panel = openPanel();
        for (engine::GameObject* cell : CellsUnder(*shown)) {
            if (panel) break;
            TapObject(*cell, 60);
            panel = openPanel();
        }
        EXPECT_NE(panel, nullptr) << "no cell of " << window << " opened " << (row.empty() ? "a panel" : row);
        if (!panel) return {};
        if (!shotName.empty()) Shot(shotName + "-panel");
        const std::string id = panel->ShowedModification()->Id;
        std::vector<std::pair<std::string, float>> costs;
        const auto results = panel->ShowedModification()->GetEffectResults();
        EXPECT_TRUE(results);
        if (!results) return {};
        for (const auto& result : results->Results)
            if (result->Attribute == "Count" && result->CalculateAddResult() < 0)
                costs.emplace_back(result->TargetId, Count(result->TargetId) + result->CalculateAddResult());
        const float owned = Count("!" + id);
        engine::GameObject* buy = Descendant(panel->GetGameObject(), "Buy");
        EXPECT_NE(buy, nullptr);
        if (!buy) return {};
        TapObject(*buy, 1);
        EXPECT_EQ(Count("!" + id), owned + 1) << id;
        // Production runs on while the tap lands: a cost is what went beyond a frame's worth.
        for (const auto& [target, expected] : costs) EXPECT_NEAR(Count(target), expected, 0.5f) << id << " " << target;
        return id;
    }
    std::vector<engine::GameObject*> CellsUnder(engine::GameObject& root) {
        std::vector<engine::GameObject*> cells;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& node) {
            for (int i = 0; i < node.ChildCount(); ++i) {
                engine::GameObject* child = node.GetChild(i);
                if (!child || !child->ActiveInHierarchy()) continue;
                if (child->GetComponent<OpenHintCellButton>()) cells.push_back(child);
                else walk(*child);
            }
        };
        walk(root);
        return cells;
    }
    static float WoodCap() { return InventoryBridge::Instance().GetMaxCountOf("wood"); }
    static bool Affordable(const std::string& id) { return Row(id) && Row(id)->CanUse(); }

    static float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    static void Grant(const std::string& id, float amount) { InventoryBridge::Instance().AddToInventory(id, amount); }
    static std::shared_ptr<Modification> Row(const std::string& id) { return ModificationsKeeper::Instance().GetById(id); }
    // What buying the row changes of target, as its bundled effects say now.
    static float Change(const std::string& row, const std::string& target) {
        float total = 0;
        if (auto results = Row(row)->GetEffectResults())
            for (const auto& result : results->Results)
                if (result->TargetId == target && result->Attribute == "Count") total += result->CalculateAddResult();
        return total;
    }

    engine::EventSystem events;
    std::vector<std::string> errors;
    int logListener = 0;
};

TEST_F(FirstHourTest, ANewPlayersFirstHourThroughTheWindows) {
    StartGame();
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

    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
