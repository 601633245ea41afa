/*
 * These tests cover singletons that live as components on game objects. Instance takes an object
 * already placed in the scene or creates one in the scene that survives loading, and the tests
 * follow what a destroy or an application quit does to later reads. TesselSingleton makes a new
 * object after a destroy but returns null after a quit, while SceneSingleton stays null after a
 * destroy until Reset. Stored instances, quit marks and scenes are static state, so the fixture
 * resets all of them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/singletons/SceneSingleton.h"
#include "framework/singletons/TesselSingleton.h"
#include "tests/framework/signals/CapturedLog.h"

namespace singleton_test {

using signals_test::CapturedLog;

// Counts the calls of Boss's own OnDestroy override, to show that the hook runs once per destroyed
// component.
int bossDestroyHooks = 0;

class Boss : public TesselSingleton<Boss> {
protected:
    // Like Timer and PopupsController: an override that calls the base.
    void OnDestroy() override {
        ++bossDestroyHooks;
        TesselSingleton<Boss>::OnDestroy();
    }
};

// Reads Instance from its own Awake, as scene objects do.
class Eager : public TesselSingleton<Eager> {
public:
    // Holds what Instance returned while Awake was still running, for comparison with the finished
    // object.
    Eager* SeenInAwake = nullptr;

protected:
    void Awake() override { SeenInAwake = Instance(); }
};

class Panel : public Analytics::SceneSingleton<Panel> {};

const std::string bossName = "singleton_test::Boss";
const std::string quitWarning = "[Singleton] Instance 'singleton_test::Boss' already destroyed on application quit. "
                                "Won't create again - returning null.";
const std::string moreThanOne =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
    "might fix it.";

class SceneSingletonsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    // The singletons are static and would otherwise reach the next test. The counter is zeroed
    // last, so a Boss destroyed by the resets above leaves no count behind.
    static void ResetAll() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        Boss::ResetInstance();
        Eager::ResetInstance();
        Panel::Reset();
        bossDestroyHooks = 0;
    }

    // Puts a Boss into the scene without calling Instance, so the test decides when the first read
    // happens.
    static Boss& PlaceBoss(const std::string& name) { return engine::GameObject::Create(name).AddComponent<Boss>(); }

    CapturedLog log;
};

TEST_F(SceneSingletonsTest, CreatesAKeptObjectWhenNoneExists) {
    EXPECT_FALSE(Boss::isInstanceInited());

    Boss* boss = Boss::Instance();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetGameObject().Name(), "(singleton) " + bossName);
    // Comparing scene addresses shows that the created object was moved to the scene that is kept
    // across loads.
    EXPECT_EQ(&boss->GetGameObject().GetScene(), &engine::SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(Boss::Instance(), boss);
    EXPECT_TRUE(Boss::isInstanceInited());
    EXPECT_EQ(engine::FindObjectsOfType<Boss>().size(), 1u);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(SceneSingletonsTest, TakesTheObjectAlreadyInTheScene) {
    Boss& placed = PlaceBoss("Boss");
    EXPECT_EQ(Boss::Instance(), &placed);
    EXPECT_EQ(engine::FindObjectsOfType<Boss>().size(), 1u);
}

TEST_F(SceneSingletonsTest, MoreThanOneLogsTheErrorAndReturnsTheFirst) {
    Boss& first = PlaceBoss("First");
    PlaceBoss("Second");

    EXPECT_EQ(Boss::Instance(), &first);
    // The error is logged once, by the read that searches the scene and finds two objects.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].Text, moreThanOne);

    // Stored now: later reads do not search again.
    EXPECT_EQ(Boss::Instance(), &first);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SceneSingletonsTest, ANewInstanceReadingInstanceInAwakeGetsItself) {
    Eager* eager = Eager::Instance();
    ASSERT_NE(eager, nullptr);
    // Awake runs while the outer Instance call is still creating the object. The nested read has
    // to find that same object, or a second one would be created, which the count below excludes.
    EXPECT_EQ(eager->SeenInAwake, eager);
    EXPECT_EQ(engine::FindObjectsOfType<Eager>().size(), 1u);
}

// Destroying the stored instance used to mark the application as quitting,
// so Instance stayed null for the rest of the process.
TEST_F(SceneSingletonsTest, DestroyingTheStoredInstanceLetsTheNextReadMakeAnother) {
    Boss* first = Boss::Instance();
    engine::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(bossDestroyHooks, 1);
    EXPECT_FALSE(Boss::isInstanceInited());

    Boss* second = Boss::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Boss::isInstanceInited());
    EXPECT_FALSE(Boss::IsApplicationQuitting());
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(SceneSingletonsTest, DestroyingAnotherInstanceKeepsTheStoredOne) {
    Boss& first = PlaceBoss("First");
    Boss& extra = PlaceBoss("Extra");
    ASSERT_EQ(Boss::Instance(), &first);

    // The extra object runs OnDestroy as well, so that hook must clear the stored pointer only
    // when it belongs to the object being destroyed.
    engine::DestroyImmediate(&extra.GetGameObject());
    EXPECT_EQ(Boss::Instance(), &first);
    EXPECT_FALSE(Boss::IsApplicationQuitting());
}

TEST_F(SceneSingletonsTest, AfterApplicationQuitInstanceIsNullAndWarnsOnEveryRead) {
    Boss* boss = Boss::Instance();
    engine::Application::NotifyQuit();
    log.Clear();

    // The object still exists here, yet the read gives null: the quit check comes before the
    // stored pointer.
    EXPECT_EQ(Boss::Instance(), nullptr);
    engine::DestroyImmediate(&boss->GetGameObject());  // the teardown that follows a quit
    EXPECT_EQ(Boss::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Boss>().size(), 0u);
    // One warning from the read before the destroy and one from the read after it, so the warning
    // is not limited to the first time.
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Level, engine::LogLevel::Warning);
        EXPECT_EQ(line.Text, quitWarning);
    }

    // ResetInstance also lifts the quit mark, with no reset of Application, so the next read
    // creates an object again.
    Boss::ResetInstance();
    EXPECT_NE(Boss::Instance(), nullptr);
}

TEST_F(SceneSingletonsTest, AQuitCountsForAnObjectThatWasNeverRead) {
    PlaceBoss("Boss");
    // No Instance call came before the quit, so the mark does not depend on a stored instance.
    engine::Application::NotifyQuit();
    EXPECT_TRUE(Boss::IsApplicationQuitting());
    EXPECT_EQ(Boss::Instance(), nullptr);
}

TEST_F(SceneSingletonsTest, SceneSingletonIsNullAfterADestroyUntilReset) {
    Panel* panel = Panel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGameObject().Name(), "Panel");  // the short type name
    EXPECT_EQ(&panel->GetGameObject().GetScene(), &engine::SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(Panel::Instance(), panel);

    engine::DestroyImmediate(&panel->GetGameObject());
    // Opened after the destroy, so the single captured line comes from the read below.
    CapturedLog info(true);
    EXPECT_EQ(Panel::Instance(), nullptr);
    ASSERT_EQ(info.Texts().size(), 1u);
    EXPECT_EQ(info.Texts()[0], "[SceneSingleton] singleton_test::Panel s_IsDestroyed: True");

    Panel::Reset();
    Panel* again = Panel::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Panel>().size(), 1u);
}

TEST(SceneSingletonTextsTest, ShortTypeNameDropsOuterNamespacesOnly) {
    using Analytics::SceneSingletonTexts::ShortTypeName;
    EXPECT_EQ(ShortTypeName("NavigationPanel"), "NavigationPanel");
    EXPECT_EQ(ShortTypeName("ui::nav::NavigationPanel"), "NavigationPanel");
    // Cutting at the last "::" of the whole text would give "Tab>". Only separators outside the
    // angle brackets count, so the template argument keeps its namespace.
    EXPECT_EQ(ShortTypeName("ui::Holder<game::Tab>"), "Holder<game::Tab>");
}

}  // namespace singleton_test
