/*
 * Pins down when component callbacks run, and in what order, as objects are created, switched on
 * and off, destroyed, injected and shut down. Probes append "label.event" lines to a shared
 * journal; a test drives the loop with Frames, then empties the journal with Take and compares the
 * whole sequence, so an extra or missing callback fails as surely as a misplaced one. Hooks such
 * as OnUpdate let a test act from inside a callback, where deferred and immediate destruction
 * differ most. Tests that call Take without a check are dropping start-up lines.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/core/Handle.h"
#include "engine/core/Injection.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace core_test {
namespace {

class Lifecycle : public CoreTest {
protected:
    // Adding to an active object runs Awake and OnEnable before this returns, so hooks set on the
    // result come too late for those two.
    Probe& AddProbe(GameObject& go, const std::string& label) { return go.AddComponent<Probe>(journal, label); }
    // Returns the lines so far and leaves the journal empty, so each check covers only what
    // happened since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    auto& go = GameObject::Create("A");
    AddProbe(go, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto& spawner = AddProbe(GameObject::Create("Spawner"), "s");
    spawner.OnUpdate = [this](Probe& self) {
        self.OnUpdate = nullptr;
        AddProbe(GameObject::Create("Spawned"), "n");
    };
    Frames(1);
    // Awake/OnEnable during the spawner's Update; no Update or LateUpdate before Start.
    EXPECT_THAT(Take(), ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
                                    "s.LateUpdate"));
    Frames(1);
    // The waiting Start runs ahead of the whole Update pass, so n.Start precedes even the older
    // s.Update.
    EXPECT_THAT(Take(), ElementsAre("n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"));
}

// Unlike a spawn during Update, a component added while starts are being run joins that same run,
// and so gets its first Update and LateUpdate in this frame as well.
TEST_F(Lifecycle, ObjectCreatedInStartStartsInTheSameFrame) {
    auto& first = AddProbe(GameObject::Create("First"), "f");
    first.OnStart = [this](Probe&) { AddProbe(GameObject::Create("Second"), "s"); };
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("f.Awake", "f.OnEnable", "f.Start", "s.Awake", "s.OnEnable", "s.Start",
                                    "f.Update", "s.Update", "f.LateUpdate", "s.LateUpdate"));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    auto& go = GameObject::Create("A");
    auto& doomed = AddProbe(go, "doomed");
    AddProbe(go, "kept");
    Frames(1);
    Take();
    Destroy(&doomed);
    // Destroy only marks the component: it is still counted and still gets the coming frame's
    // Update and LateUpdate.
    EXPECT_EQ(go.ComponentCount(), 2);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("doomed.Update", "kept.Update", "doomed.LateUpdate", "kept.LateUpdate",
                                    "doomed.OnDisable", "doomed.OnDestroy"));
    EXPECT_EQ(go.ComponentCount(), 1);
    EXPECT_TRUE(go.ActiveInHierarchy());
}

TEST_F(Lifecycle, DeferredDestroyKeepsObjectUntilEndOfFrame) {
    auto& root = GameObject::Create("Root");
    auto& victim = GameObject::Create("Victim", &root);
    AddProbe(victim, "v");
    auto& killer = AddProbe(GameObject::Create("Killer"), "k");
    Handle<GameObject> handle(victim);
    Frames(1);
    Take();
    bool seenDuringFrame = false;
    killer.OnUpdate = [&](Probe& self) {
        self.OnUpdate = nullptr;
        Destroy(&victim);
        EXPECT_TRUE(victim.IsDestroyPending());
        // Until the frame ends the victim can be found by path, stays in its parent's child list
        // and keeps its handle valid.
        seenDuringFrame = GameObject::Find("Root/Victim") == &victim && root.ChildCount() == 1 && handle;
    };
    Frames(1);
    EXPECT_TRUE(seenDuringFrame);
    // Victim was created first, so its Update ran before the kill; its LateUpdate runs after it,
    // since a pending destroy does not silence callbacks.
    EXPECT_THAT(Take(), ElementsAre("v.Update", "k.Update", "v.LateUpdate", "k.LateUpdate", "v.OnDisable",
                                    "v.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("k.Update", "k.LateUpdate"));
}

TEST_F(Lifecycle, ImmediateDestroyDuringUpdateSkipsTheDestroyedOnes) {
    auto& first = AddProbe(GameObject::Create("First"), "first");
    auto& second = AddProbe(GameObject::Create("Second"), "second");
    auto& third = AddProbe(GameObject::Create("Third"), "third");
    Frames(1);
    Take();
    // Second destroys the one already updated and the one still to come, then itself.
    second.OnUpdate = [&](Probe& self) {
        // First and Second lose the whole object, Third only its component, so Third can still be
        // found afterwards, with no components.
        DestroyImmediate(&first.GetGameObject());
        DestroyImmediate(&third);
        DestroyImmediate(&self.GetGameObject());
    };
    Frames(1);
    // third.Update is missing although its turn was still to come, and no LateUpdate follows for
    // the three.
    EXPECT_THAT(Take(), ElementsAre("first.Update", "second.Update", "first.OnDisable", "first.OnDestroy",
                                    "third.OnDisable", "third.OnDestroy", "second.OnDisable", "second.OnDestroy"));
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    ASSERT_NE(GameObject::Find("Third"), nullptr);
    EXPECT_EQ(GameObject::Find("Third")->ComponentCount(), 0);
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, DisableAndEnableComponent) {
    auto& go = GameObject::Create("A");
    // Off before the probe is added, so that Awake waits until the hook below is in place.
    go.SetActive(false);
    auto& a = AddProbe(go, "a");
    // Disabling itself in Awake keeps OnEnable from running, although the object has just become
    // active.
    a.OnAwake = [](Probe& self) { self.SetEnabled(false); };
    go.SetActive(true);
    Frames(2);
    // Awake runs for a disabled component; Start waits for the first enabled frame.
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    a.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    a.SetEnabled(false);
    Frames(1);
    a.SetEnabled(true);
    Frames(1);
    // The frame spent disabled leaves no line, and enabling again brings OnEnable but no second
    // Start.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, ParentDeactivationCascades) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent);
    auto& closed = GameObject::Create("Closed", &parent);
    closed.SetActive(false);
    AddProbe(parent, "p");
    AddProbe(child, "c");
    AddProbe(closed, "x");  // never active: no Awake yet
    EXPECT_THAT(Take(), ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    Frames(1);
    Take();

    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    // The cascade leaves the child's own flag alone, so it comes back with its parent below, while
    // Closed, switched off by itself, does not.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
    EXPECT_FALSE(closed.ActiveInHierarchy());
    closed.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("x.Awake", "x.OnEnable"));

    // Moving under an inactive parent deactivates too.
    auto& shelf = GameObject::Create("Shelf");
    shelf.SetActive(false);
    // The child's own flag is still on; the inactive new parent alone causes the OnDisable.
    child.SetParent(&shelf);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(Lifecycle, DestroyingAParentDestroysTheSubtreeOnceAndOnlyAwakeOnesGetOnDestroy) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent);
    auto& sleeping = GameObject::Create("S", &parent);
    sleeping.SetActive(false);
    AddProbe(parent, "p");
    AddProbe(child, "c");
    AddProbe(sleeping, "s");
    Take();
    Destroy(&parent);
    // Repeated requests, and one for a child already covered by its parent, must not run any
    // callback twice.
    Destroy(&parent);
    Destroy(&child);
    Frames(1);
    // The whole subtree is disabled before the first OnDestroy. The sleeping probe has no line at
    // all, as it never woke.
    EXPECT_THAT(Take(), ElementsAre("p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                    "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(Lifecycle, DestroyFromOnDestroyHappensInTheSameFrame) {
    auto& a = AddProbe(GameObject::Create("A"), "a");
    auto& b = GameObject::Create("B");
    AddProbe(b, "b");
    // This request is made while the end-of-frame destruction is already under way, and that same
    // pass has to pick it up.
    a.OnDestroyed = [&b](Probe&) { Destroy(&b); };
    Destroy(&a);
    Frames(1);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    // Destroy was given the component, so the object A remains, now empty.
    EXPECT_EQ(GameObject::Find("A")->ComponentCount(), 0);
}

TEST_F(Lifecycle, ImmediateDestroyInsideACallbackWaitsForTheCallbackToReturn) {
    auto& go = GameObject::Create("Self");
    auto& a = AddProbe(go, "a");
    bool stillThere = false;
    a.OnDisabled = [&](Probe& self) {
        // The immediate form is held back here because SetActive is still running its callbacks;
        // freeing the object now would pull it from under them.
        DestroyImmediate(&self.GetGameObject());
        stillThere = GameObject::Find("Self") == nullptr && SceneManager::GetActiveScene().RootCount() == 1;
    };
    // The held-back destroy has run by the time this returns, so go and a must not be used below;
    // the checks ask the scene instead.
    go.SetActive(false);
    EXPECT_TRUE(stillThere);  // inactive, so not found by name, but not freed yet
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndOthersCarryOn) {
    auto& bad = AddProbe(GameObject::Create("Bad"), "bad");
    AddProbe(GameObject::Create("Good"), "good");
    bad.OnUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.Update"), 2);
    // One line per frame: a component that throws stays enabled and is called again. The line
    // holds both the message and the object's name.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_NE(logged[0].find("Bad"), std::string::npos);
}

TEST_F(Lifecycle, LifetimeEndsWhenTheComponentIsDestroyed) {
    auto& a = AddProbe(GameObject::Create("A"), "a");
    int ended = 0;
    a.GetLifetime().Add([&] { ++ended; });
    Destroy(&a);
    // The lifetime follows the real destruction at the end of the frame, not the request.
    EXPECT_EQ(ended, 0);
    Frames(1);
    EXPECT_EQ(ended, 1);
}

struct Wallet {
    int Coins = 7;
};
// The dependency that MapResolver does not know, for the failing case.
struct Bank {};

class NeedsWallet : public Component {
public:
    // Calls makes a repeated injection visible, which Seen alone would not.
    void Construct(Wallet& wallet) { Seen = &wallet; ++Calls; }
    // Points at the wallet inside the resolver; the component does not own it.
    Wallet* Seen = nullptr;
    int Calls = 0;
};
class NeedsBank : public Component {
public:
    void Construct(Bank&) {}
};
// Has no Construct, so InjectAll passes over it and does not count it.
class NeedsNothing : public Component {};

class MapResolver : public IResolver {
public:
    // Null means the type is unknown here; InjectAll turns that into a ResolveError.
    void* TryResolveRaw(std::type_index type) override {
        if (type == std::type_index(typeid(Wallet))) return &wallet;
        return nullptr;
    }
    Wallet wallet;
};

TEST_F(Lifecycle, InjectAllConstructsEveryComponentOnce) {
    MapResolver resolver;
    auto& root = GameObject::Create("Root");
    auto& hidden = GameObject::Create("Hidden", &root);
    hidden.SetActive(false);
    auto& top = root.AddComponent<NeedsWallet>();
    root.AddComponent<NeedsNothing>();
    auto& deep = GameObject::Create("Deep", &hidden).AddComponent<NeedsWallet>();
    // Counts the components constructed by this call: top, and deep beneath the inactive Hidden.
    EXPECT_EQ(root.InjectAll(resolver), 2);
    EXPECT_EQ(top.Seen, &resolver.wallet);
    EXPECT_EQ(deep.Seen, &resolver.wallet);
    // Both are already constructed, so a second pass does nothing; this is what allows injecting
    // again after adding to a tree.
    EXPECT_EQ(root.InjectAll(resolver), 0);
    EXPECT_EQ(top.Calls, 1);

    GameObject::Create("Other", &root).AddComponent<NeedsBank>();
    EXPECT_THROW(root.InjectAll(resolver), ResolveError);
}

TEST_F(Lifecycle, PauseFocusAndQuitReachComponentsAndListeners) {
    auto& on = GameObject::Create("On");
    AddProbe(on, "on");
    auto& off = GameObject::Create("Off");
    AddProbe(off, "off");
    // Off has already been awake, so it still gets OnDestroy at shutdown, but being inactive it
    // hears no pause, focus or quit.
    off.SetActive(false);
    Take();
    std::vector<std::string> heard;
    Application::AddPauseListener([&](bool p) { heard.push_back(p ? "paused" : "resumed"); });
    Application::AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    Application::AddQuitListener([&] { heard.push_back("quit"); });

    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no event
    Application::SetFocused(false);
    Application::SetPaused(false);
    EXPECT_THAT(Take(), ElementsAre("on.Pause:1", "on.Focus:0", "on.Pause:0"));

    int updates = 0;
    FrameEvents::Add(FramePhase::Update, [&] {
        // Quit lets the current frame finish: the third LateUpdate still runs and Run returns 3.
        if (++updates == 3) Application::Quit();
    });
    EXPECT_EQ(loop.Run({}), 3);
    loop.Shutdown();
    EXPECT_THAT(heard, ElementsAre("paused", "blur", "resumed", "quit"));
    // Shutdown sends Quit to the active probe before anything is disabled or destroyed, so quit
    // handlers still see a live scene.
    EXPECT_THAT(Take(), ElementsAre("on.Start", "on.Update", "on.LateUpdate", "on.Update", "on.LateUpdate",
                                    "on.Update", "on.LateUpdate", "on.Quit", "on.OnDisable", "on.OnDestroy",
                                    "off.OnDestroy"));
}

TEST_F(Lifecycle, FrameOrderWithMainThreadWorkAndFrameEvents) {
    auto& a = AddProbe(GameObject::Create("A"), "a");
    Frames(1);
    Take();
    loop.SetInputHook([this] { journal.push_back("input"); });
    FrameEvents::Add(FramePhase::Update, [this] { journal.push_back("events.Update"); });
    FrameEvents::Add(FramePhase::LateUpdate, [this] { journal.push_back("events.LateUpdate"); });
    MainThread::Post([this] { journal.push_back("posted"); });
    // Posted work runs between input and Update, so what is posted during Update has missed its
    // turn and is absent from this frame's lines.
    a.OnUpdate = [this](Probe&) { MainThread::Post([this] { journal.push_back("posted later"); }); };
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("input", "posted", "a.Update", "events.Update", "a.LateUpdate",
                                    "events.LateUpdate"));
}

}  // namespace
}  // namespace core_test
