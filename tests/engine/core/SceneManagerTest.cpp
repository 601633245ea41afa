/*
 * Checks how scenes are loaded, replaced, stacked and unloaded, and when in a frame that takes
 * effect. SetUp registers three scenes whose build functions each create one root object with a
 * Probe, and the probes report their lifecycle calls to the fixture's journal. Outside a frame a
 * plain load is done when LoadScene returns, whereas an asynchronous one, or one asked for during
 * Update, needs Frames to go forward. The tests then compare scene names, object lookups and the
 * order of the journal.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Handle.h"

using namespace engine;
using ::testing::ElementsAre;

namespace core_test {
namespace {

class Scenes : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (const char* name : {"Menu", "Town", "Overlay"}) {
            // The function runs at load time, not here. While it runs, the creation scene must be
            // the one being built, or the root object would land in another scene.
            SceneManager::Register(name, [this, name](Scene& scene) {
                GameObject::Create(std::string(name) + "Root").AddComponent<Probe>(journal, name);
                EXPECT_EQ(&SceneManager::CreationScene(), &scene);
            });
        }
    }
    // Lists scenes by index, in load order. The scene that holds kept objects is not among them,
    // as the single-load test shows.
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::SceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->Name());
        return names;
    }
    std::vector<std::string> journal;
};

TEST_F(Scenes, SingleLoadReplacesEverythingButKeptObjects) {
    auto& stray = GameObject::Create("Stray");  // in the implicit first scene
    // The handle can be asked after the load whether the object still exists; the plain reference
    // would dangle by then.
    Handle<GameObject> strayHandle(stray);
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_FALSE(strayHandle);
    EXPECT_THAT(SceneNames(), ElementsAre("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);

    auto& keeper = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", &keeper);
    SceneManager::DontDestroyOnLoad(*keeper.FindChild("KeeperChild"));  // keeps the whole root
    journal.clear();
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    // The old scene is torn down before the new one wakes. Start and Update are missing because no
    // frame has run yet.
    EXPECT_THAT(journal, ElementsAre("Menu.OnDisable", "Menu.OnDestroy", "Town.Awake", "Town.OnEnable"));
    EXPECT_THAT(SceneNames(), ElementsAre("Town"));
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), keeper.FindChild("KeeperChild"));
    EXPECT_EQ(&keeper.GetScene(), &SceneManager::DontDestroyOnLoadScene());
}

TEST_F(Scenes, AdditiveKeepsWhatIsThereAndTheActiveScene) {
    SceneManager::LoadScene("Town");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_THAT(SceneNames(), ElementsAre("Town", "Overlay"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Town");
    EXPECT_EQ(&GameObject::Find("OverlayRoot")->GetScene(), SceneManager::GetSceneByName("Overlay"));
    // A new object goes to the active scene, Town, and not to the scene loaded last.
    EXPECT_EQ(&GameObject::Create("New").GetScene(), SceneManager::GetSceneByName("Town"));

    ASSERT_TRUE(SceneManager::UnloadScene("Town"));
    EXPECT_THAT(SceneNames(), ElementsAre("Overlay"));
    // Unloading the active scene passes that role to the one that remains.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Overlay");
    EXPECT_FALSE(SceneManager::UnloadScene("Overlay"));  // the last scene stays
    EXPECT_FALSE(SceneManager::UnloadScene("Nowhere"));
}

TEST_F(Scenes, UnknownSceneIsRefusedAndChangesNothing) {
    SceneManager::LoadScene("Town");
    EXPECT_FALSE(SceneManager::LoadScene("Castle"));
    // A refused load still returns an operation, already done, so callers have to look at
    // Succeeded and not just at IsDone.
    auto op = SceneManager::LoadSceneAsync("Castle");
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_THAT(SceneNames(), ElementsAre("Town"));
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(Scenes, AsyncLoadRunsAStepAFrameWithProgressAndCompletion) {
    std::vector<std::string> built;
    std::vector<SceneBuildStep> steps;
    for (int i = 0; i < 4; ++i) {
        steps.push_back([&built, i](Scene& scene) { built.push_back(scene.Name() + std::to_string(i)); });
    }
    SceneManager::Register("Big", std::move(steps));
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Big");
    std::vector<float> progress;
    int completed = 0;
    op->OnProgress([&](float p) { progress.push_back(p); });
    op->OnCompleted([&](SceneLoadOperation& done) {
        // The expectations in this callback would go unchecked if it did not run, so the counter
        // proves that it ran, and ran once.
        ++completed;
        EXPECT_TRUE(done.Succeeded());
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Big");
    });
    EXPECT_FLOAT_EQ(op->Progress(), 0);
    // The pending load leaves the old scene alone until the next frame, which both removes it and
    // runs step 0.
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    Frames(1);
    EXPECT_THAT(built, ElementsAre("Big0"));
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_FALSE(op->IsDone());
    Frames(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completed, 1);
    // Four steps make quarters: an opening 0, then 1/4 more for each frame.
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(op->GetScene(), SceneManager::GetSceneByName("Big"));
    int late = 0;
    // A callback added after completion is called at once, inside OnCompleted.
    op->OnCompleted([&](SceneLoadOperation&) { ++late; });
    EXPECT_EQ(late, 1);
    Frames(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(Scenes, AsyncAdditiveDoesNotTouchOtherScenes) {
    SceneManager::LoadScene("Town");
    auto op = SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_THAT(SceneNames(), ElementsAre("Town", "Overlay"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Town");
}

TEST_F(Scenes, LoadAskedForDuringUpdateHappensAtTheEndOfTheFrame) {
    SceneManager::LoadScene("Menu");
    // Gets Menu's Start over with, so that it does not show up in the journal compared below.
    Frames(1);
    journal.clear();
    auto* menu = GameObject::Find("MenuRoot")->GetComponent<Probe>();
    menu->OnUpdate = [](Probe& self) {
        self.OnUpdate = nullptr;
        // True here means the load was accepted, not finished: the old root still exists, and its
        // LateUpdate still runs in this frame.
        EXPECT_TRUE(SceneManager::LoadScene("Town"));
        EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    };
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("Menu.Update", "Menu.LateUpdate", "Menu.OnDisable", "Menu.OnDestroy",
                                     "Town.Awake", "Town.OnEnable"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("Town.Start", "Town.Update", "Town.LateUpdate"));
}

TEST_F(Scenes, LoadedListenersHearEveryLoad) {
    std::vector<std::string> heard;
    auto id = SceneManager::AddSceneLoadedListener([&](Scene& scene, LoadSceneMode mode) {
        heard.push_back(scene.Name() + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
    });
    SceneManager::LoadScene("Town");
    SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    // The asynchronous load has a single build step, so one frame completes it; the listener must
    // stay registered until then.
    Frames(1);
    SceneManager::RemoveSceneLoadedListener(id);
    SceneManager::LoadScene("Menu");
    EXPECT_THAT(heard, ElementsAre("Town:single", "Overlay:additive"));
}

}  // namespace
}  // namespace core_test
