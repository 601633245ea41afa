/*
 * Checks the helper functions that tween interface components: fades, colours, scales, moves,
 * rotations and paths, alone and inside sequences. A panel with a rect, an image and a canvas
 * group serves as the target; each test creates tweens, advances the clock in steps of 0.25 s and
 * compares the component's values at chosen moments. Mostly linear eases keep those values easy to
 * work out by hand. Tweens read their start value when they begin, not when they are made, and
 * several tests rest on that.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace anim_test {
namespace {

class TweenHelpersTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        go = &GameObject::Create("Panel");
        rect = &go->AddComponent<RectTransform>();
        image = &go->AddComponent<Image>();
        group = &go->AddComponent<CanvasGroup>();
    }
    GameObject* go = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
};

// After 0.5 s the image's alpha is 1 - 0.5, the group's is 1 - 0.5 * 0.5 = 0.75, the y scale has
// just ended and the move is a quarter through its 2 s: (25, -10).
TEST_F(TweenHelpersTest, FadeColourScaleAndAnchoredMoveReachTheirValues) {
    DOFade(*image, 0, 1).SetEase(Ease::Linear);
    DOFade(*group, 0.5f, 1).SetEase(Ease::Linear);
    // The delay equals the length of the fade above. Both tweens write the image's alpha, so
    // running them together would make them overwrite each other.
    DOColor(*image, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear).SetDelay(1);
    DOScaleY(*rect, 0, 0.5f).SetEase(Ease::OutSine);
    DOAnchorPos(*rect, {100, -40}, 2).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    EXPECT_EQ(rect->LocalScale(), Vector3(1, 0, 1));
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(25, -10));
    Frames(2);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
    // Half way from white with alpha 0 to opaque blue: red falls from 1 to 0.5, blue stays 1 and
    // alpha rises to 0.5.
    Frames(2);  // the colour tween started from the faded colour, alpha 0
    EXPECT_FLOAT_EQ(image->GetColor().b, 1);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
    Frames(2);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, -40));
    EXPECT_EQ(image->GetColor(), Color(0, 0, 1, 1));
}

// FastBeyond360 goes to the given angle as it stands, Fast takes the shorter way round even if
// that passes 360, and LocalAxisAdd adds the angle to the start: 90 + 45 = 135, with 112.5 half
// way.
TEST_F(TweenHelpersTest, RotationsBeyond360FastAndRelative) {
    struct Case {
        Vector3 start;
        Vector3 end;
        RotateMode mode;
        float halfwayZ;
        float endZ;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -360}, RotateMode::FastBeyond360, -180, -360},  // the loading spinner's full turn
        {{0, 0, 0}, {0, 0, 720}, RotateMode::FastBeyond360, 360, 720},
        {{0, 0, 350}, {0, 0, 10}, RotateMode::Fast, 360, 370},              // 20 degrees forwards, not 340 back
        {{0, 0, 90}, {0, 0, 45}, RotateMode::LocalAxisAdd, 112.5f, 135},
    };
    for (const Case& c : cases) {
        // Done before the start angles are set, so that no tween of the previous case can write
        // over them.
        TweenManager::KillAll();
        rect->SetLocalEulerAngles(c.start);
        DORotate(*rect, c.end, 1, c.mode).SetEase(Ease::Linear);
        Frames(2);
        EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, c.halfwayZ) << static_cast<int>(c.mode);
        Frames(2);
        EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, c.endZ) << static_cast<int>(c.mode);
    }
}

TEST_F(TweenHelpersTest, SpinnerLoopsEndlesslyAndKillByTarget) {
    DORotate(*rect, {0, 0, -360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    // Two full turns and a quarter of the third, each restarting from 0: -360 * 0.25 = -90. DOKill
    // then returns the number of tweens it ended and leaves the angle there.
    Frames(9);  // 2.25 s
    EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, -90);
    EXPECT_EQ(DOKill(*rect), 1);
    Frames(2);
    EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, -90);
}

TEST_F(TweenHelpersTest, LocalPathKeepsASteadySpeed) {
    rect->SetLocalPosition({0, 0, 0});
    // 30 units then 10 units: a quarter of the time covers 10 of the 40 units.
    DOLocalPath(*rect, {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}}, 2).SetEase(Ease::Linear);
    // Equal time for each leg would give 15 here, half of the first 30 units; a steady speed gives
    // 40 * 0.25 = 10.
    Frames(2);
    EXPECT_FLOAT_EQ(rect->LocalPosition().x, 10);
    // 35 units are the whole first leg and 5 units of the second.
    Frames(5);  // 1.75 s: 35 units
    EXPECT_FLOAT_EQ(rect->LocalPosition().x, 30);
    EXPECT_FLOAT_EQ(rect->LocalPosition().y, 5);
    Frames(1);
    EXPECT_EQ(rect->LocalPosition(), Vector3(30, 10, 0));
}

TEST_F(TweenHelpersTest, InsertedFadesOverlapAsTheOfflineNoticeDoes) {
    auto& textGo = GameObject::Create("Text", go);
    auto& text = textGo.AddComponent<Image>();
    image->SetAlpha(0);
    text.SetAlpha(0);
    auto& show = Sequence::Create();
    show.Append(DOFade(*image, 1, 1).SetEase(Ease::Linear)).Insert(0.5f, DOFade(text, 1, 1).SetEase(Ease::Linear));
    // An insert can lengthen the sequence: the second fade ends at 0.5 + 1 = 1.5 s, after the
    // appended one.
    EXPECT_FLOAT_EQ(show.Duration(), 1.5f);
    Frames(3);  // 0.75 s
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(text.GetAlpha(), 0.25f);
    // Coming back online before it ends: the new sequence takes over from where the values are.
    show.Kill();
    auto& hide = Sequence::Create();
    hide.Append(DOFade(text, 0, 1).SetEase(Ease::Linear)).Insert(0.5f, DOFade(*image, 0, 1.5f).SetEase(Ease::Linear));
    // The image's fade out began at 0.5 s from 0.75 and lasts 1.5 s. At 1 s a third of it is done:
    // 0.75 * 2 / 3 = 0.5.
    Frames(4);  // 1 s
    EXPECT_FLOAT_EQ(text.GetAlpha(), 0);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f);
    Frames(4);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
}

TEST_F(TweenHelpersTest, PausedEndlessPulseKeepsItsStartScaleEveryLoop) {
    // Scale up with in-out-back, back down linearly, rest, forever; made paused.
    auto& pulse = Sequence::Create();
    // The second scale has no start value in the call; it begins at 1.5 because it reads the scale
    // when its turn comes. One loop is 0.5 + 0.5 + 0.5 = 1.5 s, or six frames.
    pulse.Append(DOScale(*rect, 1.5f, 0.5f).SetEase(Ease::InOutBack))
        .Append(DOScale(*rect, 1, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .SetLoops(-1, LoopType::Restart)
        .SetAutoKill(false)
        .Pause();
    Frames(2);
    EXPECT_EQ(rect->LocalScale(), Vector3::One());
    pulse.Play();
    Frames(2);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.25f);
    Frames(3);  // 1.5 s: the rest is over
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    Frames(2);  // the second loop reaches the same peak
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.5f);
    // Ten whole loops end at the same point of the cycle, so a start value that drifted from loop
    // to loop would show up here.
    Frames(6 * 10);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.5f);
}

// The fade ends together with the image it targets, without running its completion callback. The
// sequence keeps its own time, passes the part whose object is gone and still reaches the callback
// at 1 s.
TEST_F(TweenHelpersTest, TweensOfADestroyedObjectStopWithoutCallbacks) {
    int completes = 0;
    Handle<Tween> fade = &DOFade(*image, 0, 1).OnComplete([&] { ++completes; });
    auto& seq = Sequence::Create();
    seq.Append(DOScale(*rect, 2, 1)).AppendCallback([&] { ++completes; });
    Frames(1);
    Destroy(go);
    Frames(8);
    EXPECT_FALSE(fade);
    EXPECT_EQ(completes, 1) << "the sequence is not bound to the object: only its own callback runs";
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace anim_test
