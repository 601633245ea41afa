/*
 * Checks the timing and end state of the small UI animations: loops, chests, coins, particles,
 * masks, swirls and twinkles. Each test picks a frame step, builds the few objects it needs and
 * counts frames, so a duration is the number of frames times the step. The fixture replaces the
 * random source with one that gives the highest values, which makes random waits predictable.
 * Objects that act when enabled are built inactive and switched on once their fields are set.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Random.h"
#include "ui/animations/UiAnimations.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

// Every draw at the top of its range, so the random waits are known.
class HighestRandom final : public engine::IRandomSource {
public:
    void Seed(uint32_t) override {}
    // The integer range excludes its upper end, so its highest draw is one less; the float range
    // below includes it.
    int Range(int, int maxExclusive) override { return maxExclusive - 1; }
    float Range(float, float maxInclusive) override { return maxInclusive; }
    float Value() override { return 1; }
};

// Adds a fixed random source and a fresh tween manager to the widget fixture.
class UiAnimations : public ui_widgets_test::WidgetTest {
protected:
    void SetUp() override {
        // Tweens live in a shared manager, so those of an earlier test are dropped before the
        // widgets are set up.
        engine::TweenManager::ResetForTests();
        WidgetTest::SetUp();
        engine::Random::SetCurrent(&random);
    }
    void TearDown() override {
        // The shared random source points at a member of this fixture, so it is let go before that
        // member is destroyed.
        engine::Random::SetCurrent(nullptr);
        engine::TweenManager::ResetForTests();
        WidgetTest::TearDown();
    }
    HighestRandom random;
};

TEST_F(UiAnimations, RandomisedLoopsStartWithinTheirClipOrOneAndAHalfSeconds) {
    clock.SetFrameStep(0.1);
    // Pairs a clip length with the longest start delay, the smaller of the length and 1.5 s: a 0.8
    // s clip waits 0.8 s, a 4 s clip 1.5 s.
    for (const auto& [clipLength, delay] : {std::pair{0.8f, 0.8f}, {4.0f, 1.5f}}) {
        auto controller = std::make_shared<engine::AnimatorController>();
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->Length = clipLength;
        controller->Clips.push_back(clip);
        auto& go = Node("town");
        go.SetActive(false);
        go.AddComponent<engine::Image>();
        auto& animator = go.AddComponent<engine::Animator>();
        animator.SetController(controller);
        auto& randomiser = go.AddComponent<AnimationRandomiser>();
        randomiser.needToDelayBetweenCycles = true;
        go.SetActive(true);
        EXPECT_FALSE(animator.Enabled());
        int frames = 0;
        // The cap of 100 frames, 10 s, turns an animator that never starts into a failed check
        // instead of an endless loop.
        while (!animator.Enabled() && frames < 100) {
            Frames(1);
            ++frames;
        }
        // The tolerance is slightly more than one 0.1 s frame, because the start can be seen only
        // at a frame's end.
        EXPECT_NEAR(frames * 0.1f, delay, 0.11f) << clipLength;
        EXPECT_EQ(animator.Speed(), 1);
        // Runs one frame past the end of the clip: 9 frames for 0.8 s, 41 for 4 s. By then the
        // speed must have dropped to 0.
        Frames(static_cast<int>(clipLength * 10) + 1);
        EXPECT_EQ(animator.Speed(), 0) << "held between cycles";
        engine::DestroyImmediate(&go);
    }
}

TEST_F(UiAnimations, ChestOpeningCallsBackAfterOneAndAHalfSecondsAndANewOneCancels) {
    std::filesystem::create_directories(engine::Resources::Root() / "Prefabs");
    // Writes a minimal template for each chest, with just the animator the opening needs, where
    // the resource loader will look for it.
    for (const char* name : {"GoldenChest", "SilverChest"})
        std::ofstream(engine::Resources::Root() / "Prefabs" / (std::string(name) + ".json"))
            << R"({"name": ")" << name << R"(", "components": [{"class": "Animator"}]})";
    auto& popup = Node("popup");
    ChestAnimations chest;
    int opened = 0, openedSilver = 0;
    clock.SetFrameStep(0.5);
    chest.PlayOpening(ChestTypes::gold, &popup, [&] { ++opened; });
    ASSERT_EQ(popup.ChildCount(), 1);
    EXPECT_EQ(popup.GetChild(0)->Name(), "GoldenChest");
    EXPECT_TRUE(chest.CurrentAnimator());
    // The gold chest gets 1 s of its 1.5 s before the silver one replaces it.
    Frames(2);
    chest.PlayOpening(ChestTypes::silver, &popup, [&] { ++openedSilver; });
    Frames(2);
    // Gold would be 2 s old by now and due at 1.5 s, so its zero shows the cancelling. Silver is
    // only 1 s old.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(openedSilver, 0);
    Frames(2);
    EXPECT_EQ(opened, 0);  // cancelled by the second opening
    EXPECT_EQ(openedSilver, 1);
}

TEST_F(UiAnimations, CoinFlipTurnsThenWritesTheResultAndCallsBack) {
    clock.SetFrameStep(0.05);
    auto& coinObject = Node("coin");
    coinObject.AddComponent<engine::Image>();
    auto& flip = coinObject.AddComponent<FlipAnimation>();
    flip.usualCoin = std::make_shared<engine::Sprite>();
    flip.blankCoin = std::make_shared<engine::Sprite>();
    auto& result = Node("result").AddComponent<engine::Text>();
    flip.ResultText = engine::Handle<engine::Text>(&result);
    auto* coin = engine::RectTransform::Of(coinObject);
    // A position away from zero, so the check after the flip can tell whether the coin came back
    // to where it was.
    coin->SetLocalPosition({10, 20, 0});

    int steps = 0, done = 0;
    flip.Play(*coin, {0, 180, 0}, "Heads", [&](engine::Vector3) { ++steps; }, [&] { ++done; });
    // The blank face is in place as soon as Play returns, before any frame.
    EXPECT_EQ(flip.CoinImage()->GetSprite(), flip.blankCoin);
    EXPECT_TRUE(flip.IsPlaying());
    // Three frames make 0.15 s, just short of the 0.2 s turn.
    Frames(3);
    EXPECT_EQ(done, 0);
    Frames(1);  // 0.2 s
    EXPECT_EQ(done, 1);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(result.GetText(), "Heads");
    EXPECT_FLOAT_EQ(coin->LocalEulerAngles().y, 180);
    EXPECT_EQ(coin->LocalPosition(), engine::Vector3(10, 20, 0));
    // The text stays up for a while, then fades and the coin turns back.
    Frames(20);
    // A second after the turn the alpha is still above 1, so no fading is visible yet.
    EXPECT_GT(result.GetColor().a, 1);
    // Four more seconds bring the text close to invisible and the usual face back.
    Frames(80);
    EXPECT_LT(result.GetColor().a, 0.05f);
    EXPECT_EQ(flip.CoinImage()->GetSprite(), flip.usualCoin);
}

TEST_F(UiAnimations, ParticlesHoverFlyToTheirCounterAndAreGoneAfterTwoSeconds) {
    clock.SetFrameStep(0.1);
    auto& go = Node("particles");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    system.MaxParticles = 5;
    // With no steady emission and no speed of their own, the five particles move only when the
    // flow moves them. Their 10 s lifetime outlasts the test, so they cannot expire by themselves.
    system.RateOverTime = 0;
    system.StartSpeed = 0;
    system.StartLifetime = 10;
    auto& flow = go.AddComponent<ParticleFlow>();
    Frames(1);
    system.Emit(5);
    std::vector<engine::Particle> particles(5);
    ASSERT_EQ(system.GetParticles(particles), 5);
    // A copy, because later GetParticles calls overwrite the vector.
    const engine::Vector3 start = particles[0].Position;
    flow.target = {start.x + 3, start.y + 4, -10};
    Frames(9);  // hovering for the first second
    system.GetParticles(particles);
    EXPECT_EQ(particles[0].Position, start);
    Frames(9);  // flying, faster and faster
    // This is 1.9 s in: the particles must be exactly on the target before the object goes.
    ASSERT_EQ(system.GetParticles(particles), 5);
    EXPECT_EQ(particles[0].Position, engine::Vector3(start.x + 3, start.y + 4, -10));
    engine::Handle<engine::GameObject> handle(&go);
    // Two more frames reach 2.1 s, past the two second limit.
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(UiAnimations, ParticleCameraMatchesTheCanvasHeight) {
    auto& canvas = Node("canvas", {10, 5});
    auto& camera = Node("camera").AddComponent<engine::Camera>();
    auto& resizer = Node("resizer").AddComponent<ParticleCameraResizer>();
    resizer.camera = engine::Handle<engine::Camera>(&camera);
    resizer.canvas = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(canvas));
    Frames(1);
    // A height of 5 gives 500; the width of 10 would have given 1000, so the two cannot be
    // confused.
    EXPECT_FLOAT_EQ(camera.OrthographicSize, 500);
}

TEST_F(UiAnimations, MaskedImageComesBackOnceItsMaskIsWritten) {
    auto& go = Node("cell");
    go.SetActive(false);
    auto& image = go.AddComponent<engine::Image>();
    auto& mask = go.AddComponent<PlayAlphaMaskAnim>();
    mask.image = engine::Handle<engine::Image>(&image);
    mask.progress = 0.5f;
    mask.baseOffset = {0.1f, 0.2f};
    go.SetActive(true);
    // Switching the object on hides the image at once, so it is not drawn unmasked before the
    // first mask values are written.
    EXPECT_FALSE(image.Enabled());
    Frames(1);
    EXPECT_TRUE(image.Enabled());
    ASSERT_TRUE(image.GetMaterial());
    EXPECT_FLOAT_EQ(image.GetMaterial()->GetFloat("_ScaleX"), 0.5f);
    // The offset written is 0.45, which is 0.25 above the base offset of 0.2 on this axis.
    EXPECT_FLOAT_EQ(image.GetMaterial()->GetFloat("_OffsetY"), 0.45f);
}

TEST_F(UiAnimations, SwirlFadesInSlowlyOutQuicklyAndWaitsForTheBuyAnimation) {
    auto& go = Node("swirl");
    auto& image = go.AddComponent<engine::Image>();
    auto& swirl = go.AddComponent<PlaySwirlAlphaAnim>();
    Frames(1);
    ASSERT_EQ(image.GetAlpha(), 0);
    // Counts alpha steps until the target is met. The comparison is exact, so the swirl has to
    // land on 0 or 1 precisely; otherwise the count runs to the cap of 50 and the check fails.
    auto stepsTo = [&](float target) {
        int steps = 1;  // the first one comes with the call
        while (image.GetAlpha() != target && steps < 50) {
            Frames(1);
            ++steps;
        }
        return steps;
    };
    swirl.ShowSwirl(true, true);
    EXPECT_NEAR(stepsTo(1), 20, 1);
    swirl.ShowSwirl(false, true);
    EXPECT_NEAR(stepsTo(0), 8, 1);

    swirl.StartAnimating();
    swirl.ShowSwirl(true, true);
    // While the buy animation runs, a request to show the swirl leaves it invisible, even after
    // several frames.
    Frames(3);
    EXPECT_EQ(image.GetAlpha(), 0);
    swirl.BuyAnimationEnds();
    swirl.ShowSwirl(true, true);
    // No frame is run, as the first step is taken inside ShowSwirl itself.
    EXPECT_GT(image.GetAlpha(), 0);
}

TEST_F(UiAnimations, TwinkleTakesItsGraphicOnItsOwnAndDrifts) {
    auto& go = Node("star");
    auto& image = go.AddComponent<engine::Image>();
    // A starting alpha that the component is expected to leave within its first frame.
    image.SetAlpha(0.3f);
    go.AddComponent<FadeImageAlpha>();  // nobody calls Init
    Frames(1);
    EXPECT_NE(image.GetAlpha(), 0.3f);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        seen.push_back(image.GetAlpha());
    }
    // Asks just for movement: the smallest and largest of twelve samples must differ, whatever the
    // direction or size of the drift.
    EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
}

}  // namespace
