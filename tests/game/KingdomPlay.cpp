/*
 * Drives the game by pointer positions and simulated frames, and checks the inventory counts
 * against the effects each row declares. Taps and drags go into the event system and are followed
 * by frames, so the game reacts before anything is read back. Buying and claiming share one
 * pattern: work out the expected counts from Changes, tap, then compare within Slack, since
 * production keeps running. StartGame has to come before any of these steps, as it waits for the
 * tab bar they navigate by. Lines logged as errors gather in the fixture along the way for the
 * test to check at the end.
 */
#include "tests/game/KingdomPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Debug.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/util/RandomTool.h"
#include "screens/panel/HintPanelController.h"
#include "screens/quests/QuestRows.h"
#include "ui/hints/OpenHintCellButton.h"

namespace kingdom_play {
namespace {

// Answers yes whatever the state of the machine's own network, so the connection service built on
// it gives the same result on every run.
class AlwaysReachable : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override { return true; }
};

}  // namespace

void KingdomPlayTest::SetUp() {
    WholeGameTest::SetUp();
    // The game's other source of chance, seeded like the fixture's.
    RandomTool::Seed(27);
    // Only lines of level Error are kept. The listener writes into this fixture, so its id is
    // stored for TearDown to remove it.
    logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    events.Install(loop);
}

// The listener stays on through the base teardown and is removed before the fixture and its errors
// list are destroyed.
void KingdomPlayTest::TearDown() {
    WholeGameTest::TearDown();
    engine::Debug::RemoveListener(logListener);
}

void KingdomPlayTest::StartGame() {
    // The network is there and every ad is watched: what a chest or a free offer needs, without real time.
    App* app = WholeGameTest::StartGame([this](Bootstrap::GameBootstrap& game) {
        // Provides the service's table entry with the test's own bindings: reachability first,
        // then the ad handler as the fixture's instance, then the service itself.
        return game.Table().Provide("CheckInternetConnectionService", [this](engine::di::Container& c) {
            c.Bind<Services::IInternetReachability>().To<AlwaysReachable>().AsSingle();
            c.Bind<engine::sdk::IHouseAd>().FromInstance(ad);
            Utils::InjectionExtensions::InstallService<Services::CheckInternetConnectionService>(c);
        });
    });
    ASSERT_NE(app, nullptr);
    // The limit is simulated time: 30 seconds at 15 frames a second is about 450 frames. Two more
    // seconds follow once the bar exists, before the first tap.
    ASSERT_TRUE(RunUntil([] { return engine::GameObject::Find("MainScreen/SafeArea/TabBar"); }, 30))
        << "the main screen never came";
    Frames(30);
}

// Input is processed ahead of the game's own frame, and every stepped wait in this fixture goes
// through here to keep that order.
void KingdomPlayTest::Frame() {
    events.Process();
    loop.RunFrame();
}

void KingdomPlayTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The time limit becomes a frame count, so a limit of 2 seconds gives about 30 frames. The last
// check catches a condition met by the final frame.
bool KingdomPlayTest::RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds / FrameSeconds; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

// Covers long waits cheaply: at 4 seconds a frame, 60 seconds take 15 frames. The end can
// therefore overshoot the moment the condition came true by up to one long frame.
bool KingdomPlayTest::WaitUntil(const std::function<bool()>& done, double seconds) {
    constexpr double Step = 4.0;
    clock.SetFrameStep(Step);
    bool reached = false;
    for (int i = 0; i < seconds / Step; ++i) {
        if ((reached = done())) break;
        Frame();
    }
    // The short step must be back before anyone taps again, or each frame after a tap would carry
    // 4 seconds of production.
    clock.SetFrameStep(FrameSeconds);
    Frames(2);
    // Once reached, the answer stays true even if the two settling frames undo the condition;
    // otherwise it is checked a last time.
    return reached || done();
}

// A missing or inactive object fails here under its path, before any tap is sent.
void KingdomPlayTest::Tap(const std::string& path, int framesAfter) {
    engine::GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(target->ActiveInHierarchy()) << path;
    TapObject(*target, framesAfter);
}

// Only a screen position is handed over, the centre of the target's rectangle, so a target inside
// a list has to be scrolled into view first. One frame always runs, which makes framesAfter + 1 in
// all.
void KingdomPlayTest::TapObject(engine::GameObject& target, int framesAfter) {
    events.Process();
    events.Tap(engine::RectTransform::Of(target)->WorldRect().Center());
    loop.RunFrame();
    Frames(framesAfter);
}

// The way is split into six moves with a frame after each, so a list can follow the finger: a drag
// by 120 passes 20, 40 and so on up to 120. The 20 frames after release let the list come to rest.
void KingdomPlayTest::Drag(engine::Vector2 from, engine::Vector2 by) {
    events.PointerDown(from);
    Frame();
    for (int k = 1; k <= 6; ++k) {
        events.PointerMove({from.x + by.x * k / 6, from.y + by.y * k / 6});
        Frame();
    }
    events.PointerUp({from.x + by.x, from.y + by.y});
    Frames(20);
}

void KingdomPlayTest::TapBeside(engine::GameObject& shade, const std::string& panelName) {
    engine::Canvas::ForceUpdateCanvases();
    engine::GameObject* panel = shade.FindChild(panelName);
    ASSERT_NE(panel, nullptr) << panelName;
    const auto around = engine::RectTransform::Of(shade)->WorldRect();
    const auto inside = engine::RectTransform::Of(*panel)->WorldRect();
    // Measures the strip left of the panel. With the shade starting at 0 and the panel at 100, the
    // tap lands at 50; a strip of 20 or less fails instead of risking a tap on the panel.
    ASSERT_GT(inside.x - around.x, 20) << "no room beside " << panelName;
    // Halfway between the panel's edge and the shade's, where nothing else is drawn.
    events.Process();
    events.Tap({(around.x + inside.x) / 2, inside.Center().y});
    loop.RunFrame();
    Frames(20);
}

// A target outside any list counts as in view. Otherwise its centre must lie more than 20 units
// inside the viewport's edges, and the number of drags is bounded, so a list that cannot move far
// enough ends in false.
bool KingdomPlayTest::ScrollIntoView(engine::GameObject& target) {
    engine::ScrollRect* scroll = target.GetComponentInParent<engine::ScrollRect>();
    if (!scroll || !scroll->Viewport()) return true;
    for (int i = 0; i < 12; ++i) {
        engine::Canvas::ForceUpdateCanvases();
        const auto seen = scroll->Viewport()->WorldRect();
        const auto at = engine::RectTransform::Of(target)->WorldRect().Center();
        const bool inX = at.x > seen.x + 20 && at.x < seen.x + seen.width - 20;
        const bool inY = at.y > seen.y + 20 && at.y < seen.y + seen.height - 20;
        if (inX && inY) return true;
        // Each drag starts at the viewport's centre and covers at most a third of its size, so the
        // finger stays inside. In a viewport 300 wide with its centre at 150, a target at 400
        // needs -250 but gets -100 per drag: it moves to 300, then to 200, which is in view. An
        // axis already in range is left alone.
        const engine::Vector2 by{inX ? 0 : std::clamp(seen.Center().x - at.x, -seen.width / 3, seen.width / 3),
                                 inY ? 0 : std::clamp(seen.Center().y - at.y, -seen.height / 3, seen.height / 3)};
        Drag(seen.Center(), by);
    }
    return false;
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// Callers get null when the tab's window is not active after the tap, and have to check for it.
engine::GameObject* KingdomPlayTest::OpenTab(const std::string& tab, const std::string& window) {
    engine::GameObject* button = Find(std::string(Tabs) + tab);
    EXPECT_TRUE(button && button->ActiveInHierarchy()) << "no tab " << tab;
    if (!button) return nullptr;
    EXPECT_TRUE(ScrollIntoView(*button)) << "the tab bar never showed " << tab;
    TapObject(*button);
    engine::GameObject* shown = Find(std::string(Host) + window);
    EXPECT_TRUE(shown && shown->ActiveInHierarchy()) << tab << " did not open " << window;
    return shown && shown->ActiveInHierarchy() ? shown : nullptr;
}

// Without the environment variable nothing happens, not even the layout pass. The directory is
// created when needed.
void KingdomPlayTest::Shot(const std::string& name) {
    const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS");
    if (!keep) return;
    engine::Canvas::ForceUpdateCanvases();
    std::filesystem::create_directories(keep);
    engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / ("play-" + name + ".png"),
                                         engine::ImageFormat::Png);
}

// An inactive child is skipped with everything below it, and root itself is never a match. A
// child's whole subtree is searched before its next sibling.
engine::GameObject* KingdomPlayTest::Descendant(engine::GameObject& root, const std::string& name) {
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::GameObject* child = root.GetChild(i);
        if (!child || !child->ActiveInHierarchy()) continue;
        if (child->Name() == name) return child;
        if (engine::GameObject* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

// The walk stops at a cell, so cells nested inside another are not listed. The order follows the
// hierarchy, which makes the first entry the first cell in the window.
std::vector<engine::GameObject*> KingdomPlayTest::CellsUnder(engine::GameObject& root) {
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

HintPanelController* KingdomPlayTest::OpenPanel(engine::GameObject& window, const std::string& panelName,
                                                const std::string& row) {
    // The panel left open on the row from the last visit is the one to use; tapping its cell would close it.
    auto openPanel = [&]() -> HintPanelController* {
        engine::GameObject* panelObject = Descendant(window, panelName);
        // A panel counts as open only if it shows a modification, and the wanted one when a row is
        // given; a panel open on another row sends the search on to the cells.
        auto* open = panelObject ? panelObject->GetComponent<HintPanelController>() : nullptr;
        if (open && open->ShowedModification() && (row.empty() || open->ShowedModification()->Id == row))
            return open;
        return nullptr;
    };
    HintPanelController* panel = openPanel();
    // With no row given, the cells are tried in turn until one opens a panel. A panel found open
    // beforehand ends the loop before the first tap.
    for (engine::GameObject* cell : CellsUnder(window)) {
        if (panel) break;
        // The cell of that row; an open panel can push the others out of view.
        if (!row.empty() && cell->Name() != row) continue;
        if (!ScrollIntoView(*cell)) continue;
        TapObject(*cell, 60);
        panel = openPanel();
    }
    EXPECT_NE(panel, nullptr) << "no cell of " << window.Name() << " opened " << (row.empty() ? "a panel" : row);
    return panel;
}

std::string KingdomPlayTest::BuyInWindow(const std::string& tab, const std::string& window,
                                         const std::string& panelName, const std::string& row,
                                         const std::string& shotName) {
    engine::GameObject* shown = OpenTab(tab, window);
    if (!shown) return {};
    if (!shotName.empty()) Shot(shotName);
    HintPanelController* panel = OpenPanel(*shown, panelName, row);
    if (!panel) return {};
    if (!shotName.empty()) Shot(shotName + "-panel");
    // Copied before the tap, because the panel may show something else once the purchase has gone
    // through.
    const std::string id = panel->ShowedModification()->Id;
    std::vector<std::pair<std::string, float>> costs;
    // Negative changes are the costs. The expected count is fixed before the tap: 100 held with a
    // change of -30 should leave 70.
    for (const auto& [target, change] : Changes(id))
        if (change < 0) costs.emplace_back(target, Count(target) + change);
    const float owned = Count("!" + id);
    engine::GameObject* buy = Descendant(panel->GetGameObject(), "Buy");
    EXPECT_NE(buy, nullptr);
    if (!buy) return {};
    EXPECT_TRUE(ScrollIntoView(*buy)) << "the buy button of " << id << " never showed";
    // Just two frames pass between the tap and the checks, which keeps what production adds in
    // between small.
    TapObject(*buy, 1);
    // The owned count is kept under the row's id with a leading "!" and must rise by exactly one,
    // with no slack.
    EXPECT_EQ(Count("!" + id), owned + 1) << id;
    // Production runs on while the tap lands: a cost is what went beyond a frame's worth.
    for (const auto& [target, expected] : costs) EXPECT_NEAR(Count(target), expected, Slack(target)) << id << " " << target;
    return id;
}

// Comparing the returned id with row also catches a purchase that failed, since BuyInWindow then
// returns an empty string.
void KingdomPlayTest::EarnAndBuy(const std::string& tab, const std::string& window, const std::string& panelName,
                                 const std::string& row, double seconds, const std::string& shotName) {
    ASSERT_TRUE(WaitUntil([&] { return Affordable(row); }, seconds)) << "the kingdom never earned its " << row;
    EXPECT_EQ(BuyInWindow(tab, window, panelName, row, shotName), row);
}

void KingdomPlayTest::ClaimQuest(const std::string& quest, const std::string& shotName) {
    engine::GameObject* home = OpenTab("Quests", "QuestsWindow");
    ASSERT_NE(home, nullptr);
    QuestSetter* setter = nullptr;
    // A setter may have no modification yet, so that is tested before its id is compared.
    for (QuestSetter* found : home->GetComponentsInChildren<QuestSetter>(false))
        if (found->CurrentModification() && found->CurrentModification()->Id == quest) setter = found;
    ASSERT_NE(setter, nullptr) << quest << " is not listed";
    TapObject(setter->GetGameObject(), 30);
    if (!shotName.empty()) Shot(shotName);
    std::vector<std::pair<std::string, float>> expected;
    // Worked out after the detail has opened and right before the claim, so production during the
    // 30 frames of waiting is already in the counts. The quest's own count is left out because it
    // is checked exactly below.
    for (const auto& [target, change] : Changes(quest))
        if (target != "!" + quest && change > 0) {
            const float max = Max(target);
            // A reward stops at the target's maximum: 90 held plus 30 with a maximum of 100 gives
            // 100. A maximum of 0 or less is taken as no limit, giving 120.
            expected.emplace_back(target, max > 0 ? std::min(Count(target) + change, max) : Count(target) + change);
        }
    ASSERT_FALSE(expected.empty()) << quest << " pays nothing";
    Tap(std::string(Host) + "QuestsWindow/Quests/DetailAnchor/Detail/Claim", 1);
    EXPECT_EQ(Count("!" + quest), 1) << quest << " was not claimed";
    for (const auto& [target, count] : expected) EXPECT_NEAR(Count(target), count, Slack(target)) << quest << " " << target;
    Frames(10);
}

// Reads how much the last production step changed the target, as an absolute value so that
// consumption counts as well. A rate of 4 allows 4.5 either way; with no production step to read,
// 0.5 remains for rounding.
float KingdomPlayTest::Slack(const std::string& target) {
    float rate = 0;
    if (AutoFunctionsBehaviour::isInstanceInited())
        if (const EffectResults* step = AutoFunctionsBehaviour::Instance()->LastStepResults())
            if (auto result = step->FindEffect(target, "Count")) rate = std::fabs(result->CalculateAddResult());
    // Half the rate applies; a tap and the frames after it see a tick or two of a quarter second.
    return 0.5f + rate;
}

// Adds up all entries for the target, since a row may change the same count through several
// effects; 0 when it does not touch it.
float KingdomPlayTest::Change(const std::string& row, const std::string& target) {
    float total = 0;
    for (const auto& [id, change] : Changes(row))
        if (id == target) total += change;
    return total;
}

// Evaluates the effects at the time of the call, so the amounts have to be read before a purchase
// that could alter them. Effects on other attributes and those that come to zero are dropped. An
// unknown row records a failure and yields an empty list.
std::vector<std::pair<std::string, float>> KingdomPlayTest::Changes(const std::string& row) {
    std::vector<std::pair<std::string, float>> changes;
    auto modification = Row(row);
    EXPECT_TRUE(modification) << "no row " << row;
    if (!modification) return changes;
    if (auto results = modification->GetEffectResults())
        for (const auto& result : results->Results)
            if (result->Attribute == "Count" && result->CalculateAddResult() != 0)
                changes.emplace_back(result->TargetId, result->CalculateAddResult());
    return changes;
}

}  // namespace kingdom_play
