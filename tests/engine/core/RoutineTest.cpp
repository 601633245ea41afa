/*
 * Pins down where in a frame coroutines resume and what ends them early. A Host component writes
 * its Update, its LateUpdate and the steps of its routines into a journal owned by the fixture, so
 * the order of the strings shows the order of events. A test starts a routine, advances time with
 * Frames and compares what Take hands back, or looks at the handle, the Ticks counter or the
 * logged lines. Entries such as "waited@5" carry the frame number, which counts on from the one
 * frame run in SetUp.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/core/Routine.h"

using namespace engine;
using ::testing::ElementsAre;

namespace core_test {
namespace {

// Hosts routines and notes when its Update/LateUpdate run, so resumes can be placed in the frame.
class Host : public Component {
public:
    explicit Host(std::vector<std::string>& journal) : journal_(journal) {}

    // The label is taken by value because the body outlives the call: the coroutine frame keeps
    // its own copy, where a reference to a temporary would dangle after the first wait. With "s"
    // and 2 it journals s0, s1 and s.end, one resume apart.
    Routine Steps(std::string label, int steps) {
        for (int i = 0; i < steps; ++i) {
            journal_.push_back(label + std::to_string(i));
            co_await NextFrame();
        }
        journal_.push_back(label + ".end");
    }
    Routine AfterSeconds(float seconds, bool realtime) {
        if (realtime) {
            co_await WaitForSecondsRealtime(seconds);
        } else {
            co_await WaitForSeconds(seconds);
        }
        journal_.push_back("waited@" + std::to_string(Time::FrameCount()));
    }
    Routine AfterFrames(int frames) {
        co_await WaitFrames(frames);
        journal_.push_back("frames@" + std::to_string(Time::FrameCount()));
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame();
        journal_.push_back("end@" + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        journal_.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    // Takes a pointer so that the test can flip the flag while the routine waits; the flag must
    // stay alive until the wait is over.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        journal_.push_back("until@" + std::to_string(Time::FrameCount()));
    }
    Routine Child(std::string label) {
        journal_.push_back(label + ".in");
        co_await NextFrame();
        journal_.push_back(label + ".out");
    }
    Routine Parent() {
        journal_.push_back("parent.begin");
        co_await Child("a");
        journal_.push_back("parent.middle");
        co_await Child("b");
        co_await Instant();
        journal_.push_back("parent.end");
    }
    Routine Instant() {
        journal_.push_back("instant");
        co_return;
    }
    // Waits first so that the exception comes out of a later resume and not out of the first step
    // inside StartCoroutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    // Ticks rises by one inside StartCoroutine and by one more per resume, so n frames after its
    // start a routine has added n + 1.
    Routine Forever() {
        for (;;) {
            ++Ticks;
            co_await NextFrame();
        }
    }
    // The journal entry has to come before DestroyImmediate, because journal_ is reached through
    // the host; the body touches no member after that call.
    Routine KillsHost() {
        co_await NextFrame();
        journal_.push_back("killing");
        DestroyImmediate(&GetGameObject());
    }
    // Stopping does not cut off the running body: it goes on to its next co_await, so "after stop"
    // is journaled and "never" is not.
    Routine StopsItself() {
        co_await NextFrame();
        StopAllCoroutines();
        journal_.push_back("after stop");
        co_await NextFrame();
        journal_.push_back("never");
    }
    int Ticks = 0;

protected:
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }

private:
    std::vector<std::string>& journal_;
};

class Routines : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        host = &GameObject::Create("Host").AddComponent<Host>(journal);
        Frames(1);  // Start is done; frame 1
        journal.clear();
    }
    // std::exchange leaves the journal empty, so a check sees just the entries added since the
    // last Take or clear.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
    Host* host = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartCoroutineAndNextFrameResumesAfterUpdate) {
    auto handle = host->StartCoroutine(host->Steps("s", 2));
    EXPECT_THAT(Take(), ElementsAre("s0"));
    EXPECT_TRUE(handle.IsRunning());
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "s1", "LateUpdate", "Update", "s.end", "LateUpdate"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(host->RunningCoroutineCount(), 0u);
}

TEST_F(Routines, ARoutineThatNeverWaitsIsDoneOnReturn) {
    auto handle = host->StartCoroutine(host->Instant());
    EXPECT_THAT(Take(), ElementsAre("instant"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, ScaledWaitStopsWithTimeScaleZeroRealtimeDoesNot) {
    // Frames are 0.25 s; now is frame 1 at 0.25 s.
    host->StartCoroutine(host->AfterSeconds(1.0f, false));
    host->StartCoroutine(host->AfterSeconds(1.0f, true));
    // Both waits are due at 0.25 + 1.0 = 1.25 s, which is frame 5, four frames on.
    Frames(4);
    std::vector<std::string> waited;
    for (auto& line : Take()) {
        if (line.starts_with("waited")) waited.push_back(line);
    }
    EXPECT_THAT(waited, ElementsAre("waited@5", "waited@5"));

    host->StartCoroutine(host->AfterSeconds(0.5f, false));
    host->StartCoroutine(host->AfterSeconds(0.5f, true));
    // Both new waits begin at 1.25 s. Real time reaches 1.75 s in frame 7, while scaled time
    // stands still through frame 15; at scale 2, frame 16 adds 0.5 s and the scaled wait ends
    // there.
    clock.SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "waited@7"), 1);  // realtime only
    Take();
    clock.SetTimeScale(2);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "waited@16"), 1);
}

TEST_F(Routines, ZeroSecondWaitAndOneFrameWaitStillYieldAFrame) {
    host->StartCoroutine(host->AfterSeconds(0, false));
    host->StartCoroutine(host->AfterFrames(1));
    host->StartCoroutine(host->AfterFrames(3));
    host->StartCoroutine(host->AfterFrames(0));
    // A count of 0 does not suspend, so its entry is here before another frame has run. Counts of
    // 1 and 3 end in frames 1 + 1 = 2 and 1 + 3 = 4.
    EXPECT_THAT(Take(), ElementsAre("frames@1"));
    Frames(3);
    EXPECT_THAT(Take(), ElementsAre("Update", "waited@2", "frames@2", "LateUpdate", "Update", "LateUpdate", "Update",
                                    "frames@4", "LateUpdate"));
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdate) {
    host->StartCoroutine(host->AtEndOfFrame());  // between frames: the next frame's end
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "LateUpdate", "end@2", "Update", "LateUpdate", "end@3"));

    // Asked for during a frame: that same frame's end.
    bool started = false;
    FrameEvents::Add(FramePhase::Update, [&] {
        // The callback runs again in the second frame; the flag keeps it from starting another
        // routine, which would add entries of its own.
        if (!started) host->StartCoroutine(host->AtEndOfFrame());
        started = true;
    });
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "LateUpdate", "end@4", "Update", "LateUpdate", "end@5"));
}

TEST_F(Routines, WaitUntilGoesOnAtOnceWhenTrueElseChecksEachFrame) {
    bool flag = true;
    host->StartCoroutine(host->Until(&flag));
    EXPECT_THAT(Take(), ElementsAre("until@1"));
    flag = false;
    host->StartCoroutine(host->Until(&flag));
    // Frames 2 to 4 pass with the flag false, so the wait ends in frame 5.
    Frames(3);
    Take();
    flag = true;
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Update", "until@5", "LateUpdate"));
}

TEST_F(Routines, NestedRoutinesRunToCompletionInsideTheParent) {
    host->StartCoroutine(host->Parent());
    EXPECT_THAT(Take(), ElementsAre("parent.begin", "a.in"));
    Frames(1);
    // One resume carries control from the end of child a through the parent and into child b up to
    // its wait, with no frame lost in between.
    EXPECT_THAT(Take(), ElementsAre("Update", "a.out", "parent.middle", "b.in", "LateUpdate"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Update", "b.out", "instant", "parent.end", "LateUpdate"));
}

TEST_F(Routines, StopOneStopAllAndStoppingANestedRoutine) {
    auto nested = host->StartCoroutine(host->Parent());
    auto forever = host->StartCoroutine(host->Forever());
    host->StopCoroutine(nested);
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(forever.IsRunning());
    Frames(2);
    // One tick on starting plus one for each of the two frames.
    EXPECT_EQ(host->Ticks, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.out"), 0);
    host->StartCoroutine(host->Forever());
    EXPECT_EQ(host->RunningCoroutineCount(), 2u);
    host->StopAllCoroutines();
    EXPECT_FALSE(forever.IsRunning());
    Frames(2);
    // The second Forever ticked once on starting, 3 + 1 = 4; after StopAllCoroutines neither
    // routine adds more.
    EXPECT_EQ(host->Ticks, 4);
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingTheComponentDoesNot) {
    auto handle = host->StartCoroutine(host->Forever());
    host->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(host->Ticks, 2);
    host->SetEnabled(true);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // Ticks is still 2 at the end because calling Forever only makes the Routine; its body first
    // runs in StartCoroutine, which refuses here and logs one line.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));  // refused while inactive
    EXPECT_EQ(logged.size(), 1u);
    host->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(host->Ticks, 2);
}

TEST_F(Routines, DestroyingTheHostStopsItsRoutines) {
    auto handle = host->StartCoroutine(host->Forever());
    Handle<Host> watched(host);
    int ticksSeen = 0;
    FrameEvents::Add(FramePhase::LateUpdate, [&] {
        // Goes through the Handle because this callback also runs in the later frames, when the
        // host is gone and the raw pointer would dangle.
        if (watched) ticksSeen = watched->Ticks;
    });
    Destroy(host);
    Frames(1);  // destroyed at the end of this frame, so the routine still ran in it
    EXPECT_EQ(ticksSeen, 2);
    EXPECT_FALSE(watched);
    EXPECT_FALSE(handle.IsRunning());
    Frames(2);
}

TEST_F(Routines, ARoutineMayDestroyItsHostOrStopItself) {
    auto stopper = host->StartCoroutine(host->StopsItself());
    auto other = host->StartCoroutine(host->Forever());
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "after stop", "LateUpdate", "Update", "LateUpdate"));
    EXPECT_FALSE(stopper.IsRunning());
    EXPECT_FALSE(other.IsRunning());

    host = &GameObject::Create("Host2").AddComponent<Host>(journal);
    auto killer = host->StartCoroutine(host->KillsHost());
    Frames(2);
    EXPECT_FALSE(killer.IsRunning());
    EXPECT_EQ(GameObject::Find("Host2"), nullptr);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
    auto handle = host->StartCoroutine(host->Throws());
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    // The exception does not come out of Frames; its text shows up in exactly one logged line.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("routine failed"), std::string::npos);
}

}  // namespace
}  // namespace core_test
