/*
 * Tests the tween core without any interface components: plain floats are read and written through
 * lambdas while the manual clock advances. The first half covers single tweens: eases, delays,
 * loops, kills, callbacks and targets that are destroyed. The second half covers sequences, which
 * place tweens, intervals and callbacks on one timeline and own the parts they take in. Handles
 * show when a tween has really ended, and journals show the order of callbacks. Expected numbers
 * follow from 0.25 s a frame and the getter being read when a tween starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "AnimFixture.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Handle.h"

using namespace engine;
using ::testing::ElementsAre;

namespace anim_test {
namespace {

// The fixture owns the number being tweened, so a test can change it between creating a tween and
// its start.
class TweenTest : public AnimTest {
protected:
    // Only the end value is passed in; the start comes from the getter. Both lambdas hold this, so
    // the tweens must be gone before the fixture is, which the reset in the base TearDown takes
    // care of.
    Tweener<float>& FloatTween(float end, float duration) {
        return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0;
};

// The expected curve is a plain function pointer, so the lambdas in the table can't capture
// anything and each repeats its own overshoot constant.
struct EaseCase {
    Ease ease;
    float overshoot;
    float (*expected)(float t);
};

// TweenTest already brings the test base class, so only the parameter interface is mixed in to
// reach GetParam.
class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

// Closed forms of the curves, written independently of the easing code.
constexpr float pi = std::numbers::pi_v<float>;
// OutBack appears twice, with overshoots 1.70158 and 3, to show that the value given to SetEase
// reaches the curve. The curves without an overshoot are passed one too, and their expected forms
// don't depend on it.
const EaseCase easeCases[] = {
    {Ease::Linear, 1.70158f, [](float t) { return t; }},
    {Ease::InQuad, 1.70158f, [](float t) { return t * t; }},
    {Ease::OutQuad, 1.70158f, [](float t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, 1.70158f, [](float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {Ease::InSine, 1.70158f, [](float t) { return 1 - std::cos(t * pi / 2); }},
    {Ease::OutSine, 1.70158f, [](float t) { return std::sin(t * pi / 2); }},
    {Ease::InOutSine, 1.70158f, [](float t) { return (1 - std::cos(pi * t)) / 2; }},
    {Ease::OutBack, 1.70158f, [](float t) { float u = t - 1, s = 1.70158f; return 1 + (s + 1) * u * u * u + s * u * u; }},
    {Ease::OutBack, 3.0f, [](float t) { float u = t - 1, s = 3.0f; return 1 + (s + 1) * u * u * u + s * u * u; }},
    {Ease::InBack, 1.70158f, [](float t) { float s = 1.70158f; return t * t * ((s + 1) * t - s); }},
};

// The tween runs for 2 s, so eight frames sample the curve at t = 0.125, 0.25 and so on up to 1.
TEST_P(TweenEaseTest, ValuesAtChosenTimesFollowTheCurve) {
    const EaseCase& c = GetParam();
    FloatTween(100, 2).SetEase(c.ease, c.overshoot);
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        float t = frame * 0.25f / 2;
        EXPECT_NEAR(value, 100 * c.expected(t), 1e-3) << easing::Name(c.ease) << " at t=" << t;
    }
    // Compared without a tolerance, unlike the samples above: rounding in the curve must not leave
    // the final value slightly off.
    EXPECT_EQ(value, 100);  // exactly the end value at the end
}

INSTANTIATE_TEST_SUITE_P(TweenEases, TweenEaseTest, ::testing::ValuesIn(easeCases));

// With overshoot 3 at t = 0.75, u is -0.25 and the curve gives 1 - 4 * 0.015625 + 3 * 0.0625 =
// 1.125, so the value is about 112.5 and above its end of 100.
TEST_F(TweenTest, BackEasesOvershootAndInOutBackUsesTheScaledOvershoot) {
    FloatTween(100, 1).SetEase(Ease::OutBack, 3.0f);
    Frames(3);  // t = 0.75
    EXPECT_GT(value, 100);
    // InOutBack multiplies the overshoot by 1.525: 1.70158 * 1.525 = 2.5949095. In the first half
    // t is doubled, here to 0.5, and the result is about -0.1, a dip below the start.
    EXPECT_NEAR(easing::Evaluate(Ease::InOutBack, 0.25f), 0.5f * 0.25f * (0.5f * 0.5f * ((2.5949095f + 1) * 0.5f - 2.5949095f)) * 4, 1e-4);
    EXPECT_EQ(easing::Parse("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(easing::Parse("NoSuchEase"), std::nullopt);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEndsAndCompletesOnce) {
    int completed = 0;
    Handle<Tween> handle = &FloatTween(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    value = 2;  // changed before the delay is over: the tween starts from here
    Frames(2);
    EXPECT_EQ(value, 2);
    Frames(2);  // 0.5 s into the tween
    // Half way from 2 to 10. Had the start been read when the tween was created, it would be 5.
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_TRUE(handle);
    Frames(2);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle) << "auto-kill ends the tween on completion";
    Frames(4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// Samples fall in the middle and at the end of each loop. At an inner boundary Restart already
// shows the next loop's start, 0, but the last loop stays at 10. Yoyo turns round, and Incremental
// adds 10 for each loop and ends at 30.
TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // every 0.5 s for 3 s
    };
    const Case cases[] = {
        {LoopType::Restart, 3, {5, 0, 5, 0, 5, 10}},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
        {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}},
        {LoopType::Yoyo, -1, {5, 10, 5, 0, 5, 10}},
    };
    for (const Case& c : cases) {
        // Ends the endless tween of a previous case before value is set back, so no old tween
        // writes into the new run.
        TweenManager::ResetForTests();
        value = 0;
        int steps = 0, completes = 0;
        Handle<Tween> h = &FloatTween(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type)
                               .OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            Frames(2);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << "loop type " << static_cast<int>(c.type) << " x" << c.loops;
        if (c.loops > 0) {
            EXPECT_EQ(steps, 3);
            EXPECT_EQ(completes, 1);
            EXPECT_FALSE(h);
        } else {
            // 12 frames before and 40 here make 13 s, which is 13 finished loops of 1 s each.
            Frames(40);
            EXPECT_TRUE(h) << "endless loops never complete";
            EXPECT_EQ(completes, 0);
            EXPECT_EQ(steps, 13);
        }
    }
}

// Kill takes effect inside the call: the handle is empty at once, without a frame. The second
// tween starts from the 5 that the first one left behind.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    std::vector<std::string> journal;
    Handle<Tween> a = &FloatTween(10, 1).SetEase(Ease::Linear)
                           .OnComplete([&] { journal.push_back("a.complete"); })
                           .OnKill([&] { journal.push_back("a.kill"); });
    Frames(2);
    a->Kill();
    EXPECT_FALSE(a);
    EXPECT_EQ(value, 5) << "a plain kill leaves the value where it is";
    Frames(4);
    EXPECT_EQ(value, 5);

    Handle<Tween> b = &FloatTween(20, 1).SetEase(Ease::Linear)
                           .OnComplete([&] { journal.push_back("b.complete"); })
                           .OnKill([&] { journal.push_back("b.kill"); });
    Frames(1);
    // With true the value jumps to the end first, and OnComplete runs before OnKill. The plain
    // kill above ran OnKill alone.
    b->Kill(true);
    EXPECT_EQ(value, 20);
    EXPECT_THAT(journal, ElementsAre("a.kill", "b.complete", "b.kill"));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, CreatedPausedWaitsAndWithoutAutoKillRestarts) {
    int completes = 0;
    // Without auto-kill the tween outlives its completion, which is what keeps the reference t
    // usable for the restart below.
    Tween& t = FloatTween(8, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    t.Pause();
    Frames(4);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(4);
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(TweenManager::ActiveCount(), 1) << "kept without auto-kill";
    Handle<Tween> h = &t;
    t.Restart();
    EXPECT_EQ(value, 0) << "restart shows the start value again";
    Frames(2);
    EXPECT_EQ(value, 4);
    Frames(2);
    // Completion counts again after a restart: once for the first run and once for the second.
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(h);
}

// A component with nothing but a value, used to tie a tween's life to an object that can be
// destroyed.
class Target : public Component {
public:
    float Value = 0;
};

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    auto& go = GameObject::Create("Target");
    auto& target = go.AddComponent<Target>();
    int calls = 0, completes = 0, kills = 0;
    Target* raw = &target;
    // The setter holds a raw pointer that dangles once the object is gone. SetTarget is what lets
    // the tween end with the component instead of calling it again.
    Handle<Tween> h = &Tween::To<float>([raw] { return raw->Value; }, [raw, &calls](float v) { raw->Value = v; ++calls; }, 1, 1)
                           .SetTarget(&target)
                           .OnComplete([&] { ++completes; })
                           .OnKill([&] { ++kills; });
    Frames(2);
    int callsBefore = calls;
    Destroy(&go);
    Frames(1);  // the object goes at the end of this frame
    Frames(4);
    // One more call is allowed, because the object still exists during the frame in which Destroy
    // takes effect.
    EXPECT_LE(calls, callsBefore + 1);
    EXPECT_FALSE(h);
    EXPECT_EQ(completes, 0);
    // OnKill stays silent as well: the loss of a target isn't reported as a kill.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// Kill returns how many tweens of that target it ended and leaves the untargeted one running. Both
// were killed before their first frame, so value is still 0.
TEST_F(TweenTest, KillByTargetAndUnscaledTime) {
    auto& go = GameObject::Create("Target");
    auto& target = go.AddComponent<Target>();
    FloatTween(10, 1).SetTarget(&target);
    FloatTween(10, 1).SetTarget(&target);
    float other = 0;
    Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    EXPECT_EQ(TweenManager::Kill(target), 2);
    clock.SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(other, 0.5f) << "unscaled tweens run while time is stopped";
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndVirtualTweenReportsEverySteps) {
    std::vector<float> steps;
    // OnUpdate throws on each frame. The exception is caught and logged, and the tween still
    // delivers all four steps up to exactly 1.
    Tween::Virtual(0, 1, 1, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear).OnUpdate([] { throw std::runtime_error("boom"); });
    Frames(4);
    EXPECT_THAT(steps, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("boom"), std::string::npos);
}

// The first tween completes on the first frame, and the one made in its callback gets no time from
// that frame. One frame later it has moved 4 * 0.25 = 1.
TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrameAndTheHookSurvivesClear) {
    float second = 0;
    FloatTween(1, 0.25f).OnComplete([&] {
        Tween::To<float>([&] { return second; }, [&](float v) { second = v; }, 4, 1).SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_EQ(second, 0);
    Frames(1);
    EXPECT_EQ(second, 1);
    // Another test's teardown may clear the frame events: the next tween hooks in again.
    FrameEvents::Clear();
    TweenManager::KillAll();
    FloatTween(10, 1).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 3.25f);  // from 1, where the first tween left it, a quarter of the way to 10
}

// --- sequences ---

class SequenceTest : public TweenTest {
protected:
    // The slot is held by reference, so it has to outlive the tween. The linear ease makes each
    // part's value a direct reading of its local time.
    Tweener<float>& Track(float& slot, float end, float duration) {
        auto& t = Tween::To<float>([&slot] { return slot; }, [&slot](float v) { slot = v; }, end, duration);
        t.SetEase(Ease::Linear);
        return t;
    }
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> journal;
};

// Append and AppendInterval move the end of the timeline, Join starts together with the last
// appended part, and Insert takes an absolute time. The length is 1 + 0.5 + 1 = 2.5 s; the joined
// and inserted parts lie inside it and add nothing.
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackOrder) {
    auto& seq = Sequence::Create();
    seq.AppendCallback([&] { journal.push_back("start@" + std::to_string(a)); })
        .Append(Track(a, 1, 1))            // 0 .. 1
        .Join(Track(b, 1, 0.5f))           // 0 .. 0.5
        .AppendInterval(0.5f)              // 1 .. 1.5
        .AppendCallback([&] { journal.push_back("cb1@" + std::to_string(a)); })
        .Insert(0.25f, Track(c, 1, 0.5f))  // 0.25 .. 0.75
        .Append(Track(d, 1, 1))            // 1.5 .. 2.5
        .AppendCallback([&] { journal.push_back("cb2@" + std::to_string(d)); });
    seq.OnComplete([&] { journal.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Frames(1);  // 0.25
    // At 0.25 s the three tracks show their different starts and lengths: the first is a quarter
    // through 1 s, the joined one half through 0.5 s, and the inserted one is just beginning.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0);
    Frames(1);  // 0.5
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames(2);  // 1.0
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_THAT(journal, ElementsAre("start@0.000000"));
    Frames(2);  // 1.5: the interval is over
    EXPECT_EQ(d, 0);
    EXPECT_THAT(journal, ElementsAre("start@0.000000", "cb1@1.000000"));
    Frames(2);  // 2.0
    EXPECT_FLOAT_EQ(d, 0.5f);
    Frames(2);  // 2.5
    // The last callback and the completion are both due at 2.5 s; the timeline's own callbacks
    // come first, after the part before them has reached its end.
    EXPECT_THAT(journal, ElementsAre("start@0.000000", "cb1@1.000000", "cb2@1.000000", "done"));
    Frames(4);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// A loop lasts 2 s with the callback in its middle, so 16 frames run it at 1 s and at 3 s.
// Starting a new loop puts both parts back to 0, including the one whose turn hasn't come.
TEST_F(SequenceTest, RestartLoopsReplayElementsAndCallbacksYoyoRunsBack) {
    auto& seq = Sequence::Create();
    seq.Append(Track(a, 10, 1)).AppendCallback([&] { journal.push_back("end"); }).Append(Track(b, 10, 1));
    seq.SetLoops(-1, LoopType::Restart);
    Frames(8);  // 2 s: first loop just finished
    Frames(1);  // 0.25 into loop 2: elements start again from their first start values
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 0);
    Frames(7);
    EXPECT_THAT(journal, ElementsAre("end", "end"));

    TweenManager::ResetForTests();
    a = b = 0;
    auto& yoyo = Sequence::Create();
    yoyo.Append(Track(a, 10, 1)).Append(Track(b, 10, 1)).SetLoops(2, LoopType::Yoyo);
    Frames(8);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    // Backwards, the parts run in reverse order: the second falls from 10 to 5 while the first
    // waits at 10.
    Frames(2);  // 0.5 s back
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 5);
    Frames(6);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// The inner sequence is 0.5 s long and so is a loop of the outer one, giving three loops in six
// frames. The end of one loop and the start of the next share the same moment, and the order must
// still be the outer callback first, then the inner one.
TEST_F(SequenceTest, NestedSequenceReplaysItsCallbacksEachLoop) {
    auto& inner = Sequence::Create();
    inner.AppendCallback([&] { journal.push_back("inner"); }).Append(Track(a, 1, 0.5f));
    auto& outer = Sequence::Create();
    outer.Append(inner).AppendCallback([&] { journal.push_back("outer"); }).SetLoops(3);
    Frames(6);
    EXPECT_THAT(journal, ElementsAre("inner", "outer", "inner", "outer", "inner", "outer"));
}

TEST_F(SequenceTest, KillStopsLaterCallbacksAndEndsItsElements) {
    auto& seq = Sequence::Create();
    Tween& element = Track(a, 1, 1);
    Handle<Tween> elementHandle = &element;
    seq.Append(element).AppendCallback([&] { journal.push_back("late"); });
    Handle<Tween> seqHandle = &seq;
    Frames(2);
    // Killing a part directly changes nothing while its sequence lives; killing the sequence ends
    // both, which the two handles show.
    element.Kill();  // an element lives with its sequence
    EXPECT_TRUE(elementHandle);
    seqHandle->Kill();
    Frames(8);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FALSE(seqHandle);
    EXPECT_FALSE(elementHandle);
}

// The ease bends the time of the whole 2 s line, not each part. At 1 s, half of it, InQuad gives
// 0.25, which is 0.5 s on the timeline, so the first part is half done and the second hasn't
// begun.
TEST_F(SequenceTest, EaseAppliesToTheWholeTimelineAndPausedSequencesWait) {
    auto& seq = Sequence::Create();
    seq.Append(Track(a, 1, 1)).Append(Track(b, 1, 1));
    seq.SetEase(Ease::InQuad).SetAutoKill(false).Pause();
    Frames(4);
    EXPECT_EQ(a, 0);
    seq.Play();
    Frames(4);  // timeline at 2 * (0.5)^2 = 0.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    Frames(4);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(seq.IsComplete());
    seq.Restart();
    // Restart shows the start values of all parts immediately, before the next frame.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(SequenceTest, RestartReplaysCallbacksFromTheStart) {
    auto& seq = Sequence::Create();
    seq.AppendCallback([&] { journal.push_back("first"); }).Append(Track(a, 1, 0.5f)).AppendCallback([&] { journal.push_back("last"); });
    seq.SetAutoKill(false);
    Frames(2);
    seq.Restart();
    // Even "first", which sits at time 0, waits for the next frame after the rewind.
    EXPECT_THAT(journal, ElementsAre("first", "last")) << "rewinding runs no callbacks";
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("first", "last", "first", "last"));
}

// A tween belongs to the first sequence that takes it, and a sequence accepts no more parts after
// its first frame. Each of these two refusals logs a line and leaves the element count as it was.
TEST_F(SequenceTest, RefusesPartsOnceStartedOrOwnedElsewhere) {
    auto& first = Sequence::Create();
    Tween& shared = Track(a, 1, 1);
    first.Append(shared);
    auto& second = Sequence::Create();
    second.Append(shared);
    EXPECT_EQ(second.ElementCount(), 0);
    Frames(1);
    first.Append(Track(b, 1, 1));
    EXPECT_EQ(first.ElementCount(), 1);
    EXPECT_EQ(logged.size(), 2u);
    first.Append(first);  // itself
    EXPECT_EQ(first.ElementCount(), 1);
}

TEST_F(SequenceTest, DestroyedTargetOfAPartStopsThatPartOnly) {
    auto& go = GameObject::Create("Target");
    auto& target = go.AddComponent<Target>();
    Target* raw = &target;
    int setsAfter = 0;
    bool destroyed = false;
    auto& seq = Sequence::Create();
    // The setter counts calls made after the object is gone, when its raw pointer no longer refers
    // to a live component.
    seq.Append(Tween::To<float>([raw] { return raw->Value; }, [raw, &destroyed, &setsAfter](float v) {
                   if (destroyed) ++setsAfter;
                   raw->Value = v;
               }, 1, 1).SetTarget(&target));
    seq.Append(Track(a, 1, 1));
    Frames(2);
    Destroy(&go);
    Frames(1);
    // Set after the frame in which the object goes, so a last write during that frame isn't
    // counted.
    destroyed = true;
    // Ten frames in total are 2.5 s, past the 2 s timeline. The second part still runs from 1 s to
    // 2 s, so the stopped part keeps its place in time.
    Frames(7);
    EXPECT_EQ(setsAfter, 0);
    EXPECT_EQ(a, 1) << "the other elements go on";
}

}  // namespace
}  // namespace anim_test
