#pragma once

// A kingdom played in the real game through its windows on the manual clock:
// every step taps what a player taps and checks the model's counts against what
// the bundled data says the step costs and gives. Each phase of the play is a
// step of this fixture in a file of its own. A screenshot of each window is
// written to BRAMBLEHOLT_TEST_SHOTS when set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/sdk/IAdsPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Math.h"
#include "tests/game/GameTestSupport.h"

class HintPanelController;

namespace kingdom_play {

constexpr double FrameSeconds = 1.0 / 15.0;
constexpr const char* Tabs = "MainScreen/SafeArea/TabBar/Scroll/Viewport/Content/";
constexpr const char* Host = "MainScreen/SafeArea/WindowHost/";
constexpr const char* Popups = "MainScreen/Popups/";

using game_test::WatchedAd;

// Chance as the test sets it: the given draws over and over.
class ScriptedChance final : public engine::IRandomSource {
public:
    explicit ScriptedChance(std::vector<float> draws) : draws(std::move(draws)) {}
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::min(maxExclusive - 1, minInclusive + static_cast<int>(Value() * (maxExclusive - minInclusive)));
    }
    float Range(float minInclusive, float maxInclusive) override {
        return minInclusive + Value() * (maxInclusive - minInclusive);
    }
    float Value() override { return draws[next++ % draws.size()]; }
    void Seed(uint32_t) override {}

private:
    std::vector<float> draws;
    std::size_t next = 0;
};

class KingdomPlayTest : public game_test::WholeGameTest {
protected:
    KingdomPlayTest() : WholeGameTest(FrameSeconds, "device-kingdom-play") {}

    void SetUp() override;
    void TearDown() override;

    // The phases, in the order a player meets them.
    void PlayFirstHour();
    void PlayFirstCraftsAndAge();
    void PlayMilitary();
    void PlayMarket();
    void PlayDocks();
    void PlayCasinoAndTrain();
    void PlaySeaAndLeaders();
    void PlayLegacy();

    void StartGame();
    void Frame();
    void Frames(int count);
    // Frames until done holds, at most seconds of simulated time.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // The kingdom left to itself in long frames until done holds, at most seconds
    // of simulated time: for what an idle game earns while the player waits.
    bool WaitUntil(const std::function<bool()>& done, double seconds);
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // A tap where a finger would land on the object, then a moment to react.
    void Tap(const std::string& path, int framesAfter = 20);
    void TapObject(engine::GameObject& target, int framesAfter = 20);
    // A tap on the shade around a panel, beside the panel: what closes a game drawn over a window.
    void TapBeside(engine::GameObject& shade, const std::string& panelName);
    // A finger drawn across the screen from a point.
    void Drag(engine::Vector2 from, engine::Vector2 by);
    // Drags the list the target sits in until the target shows; false if it never does.
    bool ScrollIntoView(engine::GameObject& target);
    // Opens the window of a tab of the tab bar, scrolling the bar to it as a finger would.
    engine::GameObject* OpenTab(const std::string& tab, const std::string& window);
    void Shot(const std::string& name);

    // The first active object of that name under root, depth first.
    static engine::GameObject* Descendant(engine::GameObject& root, const std::string& name);
    std::vector<engine::GameObject*> CellsUnder(engine::GameObject& root);
    // The panel that shows row (any row when empty) in the window, opening it from
    // the window's cells when it is not open yet.
    HintPanelController* OpenPanel(engine::GameObject& window, const std::string& panelName, const std::string& row);
    // Buys through a window as a player does: its tab, a cell (the first one, or the
    // one showing row), its panel's buy button. Checks the owned count and every cost
    // against the row's bundled effects, and returns the row bought.
    std::string BuyInWindow(const std::string& tab, const std::string& window, const std::string& panelName,
                            const std::string& row = "", const std::string& shotName = "");
    // Waits until the row is affordable, then buys it as BuyInWindow does.
    void EarnAndBuy(const std::string& tab, const std::string& window, const std::string& panelName,
                    const std::string& row, double seconds, const std::string& shotName = "");
    // Researches a technology from the research page once it is affordable, and closes its popup.
    void Research(const std::string& technology, const std::string& shotName = "");
    // The new age's panel on the home window, its reward as the data gives it, closed with its button.
    void EnterNewAge(const std::string& age, float diamondsBefore, const std::string& shotName = "");
    // Invests knowledge in a tree from its page, ten at a time, until upTo is invested.
    void Invest(const std::string& tree, float upTo);
    // Crafts from the crafting window, taps times, each once the goods are there.
    void Craft(const std::string& recipe, int taps);
    // Buys the market's batch of resource for one currency (coin or diamond), batches times,
    // checking its size against the data.
    void BuyAtMarket(const std::string& resource, const std::string& currency, int batches = 1);
    // Sends an expedition from the military window with chance as given and fights the
    // battle it meets to its end; false with a failure when it meets none.
    bool FightExpedition(engine::IRandomSource& chance, const std::string& shotName);
    // Claims a finished quest on the home window and checks its reward against the data.
    void ClaimQuest(const std::string& quest, const std::string& shotName = "");

    static float WoodCap() { return InventoryBridge::Instance().GetMaxCountOf("wood"); }
    static bool Affordable(const std::string& id) { return Row(id) && Row(id)->CanUse(); }
    static float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    static float Max(const std::string& id) { return InventoryBridge::Instance().GetMaxCountOf(id); }
    static std::shared_ptr<Modification> Row(const std::string& id) { return ModificationsKeeper::Instance().GetById(id); }
    // How far a count may move on its own while a tap lands: a production tick's worth.
    static float Slack(const std::string& target);
    // What buying the row changes of target, as its bundled effects say now.
    static float Change(const std::string& row, const std::string& target);
    // Every count the row's bundled effects change now, by target.
    static std::vector<std::pair<std::string, float>> Changes(const std::string& row);

    engine::EventSystem events;
    WatchedAd ad;
    std::vector<std::string> errors;
    int logListener = 0;
};

}  // namespace kingdom_play
