/*
 * Checks that animation reaches the screen: the frame loop advances tweens, an animator and
 * particles on a manual clock, then the UI renderer draws into a software target whose pixels are
 * probed. Four frames make one second, so positions and colours at each probe can be worked out by
 * hand. Tweens, frame callbacks and main-thread work live in shared managers, which the fixture
 * empties before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Ease.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Threads.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;
using render_test::Channel;
using render_test::Hex;

namespace {

// Colours are packed as red, green, blue, alpha from the highest byte down. This one is also what
// the target shows where nothing is drawn.
constexpr uint32_t black = 0x000000FFu;

// A headless game: frames of 0.25 s on a manual clock, each drawn on one software target.
class AnimatedSceneTest : public render_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        TweenManager::ResetForTests();
        FrameEvents::Clear();
        MainThread::Clear();
        clock.SetFrameStep(0.25);
        // The clock is installed by address, so it has to stay alive until TearDown takes it out
        // again.
        Time::SetCurrent(&clock);
        target = SoftwareTarget::Create(Screen::Width(), Screen::Height());
        ASSERT_TRUE(target);
        renderer = std::make_unique<UiRenderer>(target->Renderer());
    }
    void TearDown() override {
        // The renderer draws through the target's own renderer, so it has to go before the target.
        renderer.reset();
        target.reset();
        TweenManager::ResetForTests();
        FrameEvents::Clear();
        MainThread::Clear();
        UiSceneTest::TearDown();
        // The clock is a member of the fixture, so leaving it installed would give the next test a
        // dangling pointer.
        Time::SetCurrent(nullptr);
    }
    // Runs frames, then draws the last one.
    void Frames(int count) {
        // With a count of 0 no time passes and the starting state is drawn.
        for (int i = 0; i < count; ++i) loop.RunFrame();
        renderer->RenderFrame();
    }
    uint32_t Pixel(float x, float y) const { return render_test::At(*target, x, y); }
    Image& AddImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
        auto& image = AddNode(parent, name, position, size).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    ManualClock clock;
    FrameLoop loop;
    std::unique_ptr<SoftwareTarget> target;
    std::unique_ptr<UiRenderer> renderer;
};

TEST_F(AnimatedSceneTest, ProbedPixelsFollowTweensAnAnimatorClipAndAnAnimatedMask) {
    // Positions count from the canvas centre, which is pixel (540, 960), with y growing upwards:
    // {-300, 500} lands on (240, 1460).
    GameObject& canvas = MakeCanvas();
    // A white square fading out over 1 s, centred on (240, 1460).
    Image& fader = AddImage(canvas, "Fader", {-300, 500}, {200, 200}, Color(1, 1, 1, 1));
    DOFade(fader, 0, 1).SetEase(Ease::Linear);
    // A red square sliding from x 240 to x 840 along y 960.
    Image& slider = AddImage(canvas, "Slider", {-300, 0}, {100, 100}, Color(1, 0, 0, 1));
    DOAnchorPos(slider.GetRectTransform(), {300, 0}, 1).SetEase(Ease::Linear);
    // A green bar centred on (840, 460), 100 wide, whose clip widens it threefold and reddens it.
    Image& bar = AddImage(canvas, "Bar", {300, -500}, {100, 100}, Color(0, 1, 0, 1));
    // An empty path addresses the animator's own object, and each key is a pair of time and value.
    // Half way through, the scale is 2 and red is 0.5.
    auto controller = AnimatorController::FromJson(R"({"States": [{"Name": "Grow", "Clip": {"Name": "Grow", "Length": 1,
        "Curves": [{"Path": "", "Property": "Scale.x", "Keys": [[0, 1], [1, 3]]},
                   {"Path": "", "Property": "Color.r", "Keys": [[0, 0], [1, 1]]}]}}]})");
    ASSERT_TRUE(controller);
    bar.GetGameObject().AddComponent<Animator>().SetController(controller);
    // A selection frame whose mask progress is tweened from -0.2 to 0.5, as the game's mask animation writes it.
    Image& frame = AddImage(canvas, "Frame", {300, 500}, {400, 400}, Color(0, 0, 1, 1));
    auto material = std::make_shared<Material>("Selection");
    material->Shader = "UI/AlphaMask";
    auto maskPixels = TexturePixels::Create(8, 8);
    // The mask is opaque in its middle 4 by 4 pixels and clear around them, so at scale 1 it would
    // reveal the middle half of the frame each way.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            maskPixels->SetPixel(x, y, (x >= 2 && x < 6 && y >= 2 && y < 6) ? 0xFFFFFFFFu : 0xFFFFFF00u);
    material->SetTexture("_MaskTex", MakeTexture(maskPixels, "mask"));
    frame.SetMaterial(material);
    // With scale 1 - p and offset p / 2 the centre stays fixed, since 0.5 * (1 - p) + p / 2 is
    // 0.5. On the 400 wide frame the revealed part reaches about 83 pixels from the centre at p =
    // -0.2, 118 at 0.15 and the full 200 at 0.5. The probes at 90 and 150 fall between these
    // steps.
    auto setProgress = [material](float progress) {
        material->SetFloat("_ScaleX", 1 - progress);
        material->SetFloat("_ScaleY", 1 - progress);
        material->SetFloat("_OffsetX", progress * 0.5f);
        material->SetFloat("_OffsetY", progress * 0.5f);
    };
    // Writes the starting values directly, so the first picture does not depend on when the tween
    // makes its first call.
    setProgress(-0.2f);
    Tween::Virtual(-0.2f, 0.5f, 1, setProgress).SetEase(Ease::Linear);

    Frames(0);
    EXPECT_EQ(Pixel(240, 1460), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(240, 960), 0xFF0000FFu);
    EXPECT_EQ(Pixel(540, 960), black);
    EXPECT_EQ(Pixel(840, 460), 0x00FF00FFu);
    // The bar reaches 50 pixels from its centre now, 100 at half time and 150 at the end, so a
    // probe at 80 or 140 tells the stages apart.
    EXPECT_EQ(Pixel(840 + 80, 460), black);
    EXPECT_EQ(Pixel(840 - 90, 1460), black) << "the mask is small";
    EXPECT_EQ(Pixel(840, 1460), 0x0000FFFFu);

    Frames(2);  // half way
    const int grey = Channel(Pixel(240, 1460), 0);
    // White at half alpha over black is about 128; the wide band leaves room for rounding and
    // blending.
    EXPECT_GT(grey, 90) << Hex(Pixel(240, 1460));
    EXPECT_LT(grey, 170);
    EXPECT_EQ(Pixel(240, 960), black);
    EXPECT_EQ(Pixel(540, 960), 0xFF0000FFu);
    // The mask keeps green and alpha and drops red, which is part way through its curve at this
    // moment.
    EXPECT_EQ(Pixel(840 + 80, 460) & 0x00FF00FFu, 0x00FF00FFu) << "wider now: " << Hex(Pixel(840 + 80, 460));
    EXPECT_GT(Channel(Pixel(840, 460), 0), 60) << "and redder";
    EXPECT_EQ(Pixel(840 - 90, 1460), 0x0000FFFFu) << "the mask has grown";
    EXPECT_EQ(Pixel(840 - 150, 1460), black);

    Frames(2);  // the end
    EXPECT_EQ(Pixel(240, 1460), black);
    EXPECT_EQ(Pixel(540, 960), black);
    EXPECT_EQ(Pixel(840, 960), 0xFF0000FFu);
    EXPECT_EQ(Pixel(840 + 140, 460), 0xFFFF00FFu) << "three times as wide, fully red over green";
    EXPECT_EQ(Pixel(840 - 150, 1460), 0x0000FFFFu) << "fully revealed";

    // Nothing moves once the tweens and the clip are done.
    Frames(3);
    EXPECT_EQ(Pixel(840, 960), 0xFF0000FFu);
    EXPECT_EQ(Pixel(840 + 140, 460), 0xFFFF00FFu);
    // The message is evaluated on failure alone, so front() is not called on an empty log.
    EXPECT_TRUE(Logged.empty()) << Logged.front();
}

TEST_F(AnimatedSceneTest, ParticlesOfAPlayingSystemAppearMoveAndDie) {
    Random::Seed(11);
    GameObject& canvas = MakeCanvas();
    GameObject& emitter = AddNode(canvas, "Emitter", {0, 0}, {10, 10});
    // The emitter is set up while inactive, so that the system starts playing with these settings
    // and not with its defaults.
    emitter.SetActive(false);
    auto& system = emitter.AddComponent<ParticleSystem>();
    // A rate of zero leaves the burst as the sole source of particles.
    system.RateOverTime = 0;
    system.Bursts = {{0, 1}};
    system.Looping = false;
    system.Duration = 1;
    system.StartSpeed = 0;
    // Velocity is updated before position: -800 * 0.25 gives -200, and -200 * 0.25 gives the 50
    // units within the first frame.
    system.GravityY = -800;  // 50 units down in the first frame of 0.25 s
    // The particle is alive at 0.25 s and 0.5 s and gone at 0.75 s, the third frame.
    system.StartLifetime = 0.6f;
    // A square of 20 that falls by 50 no longer overlaps its old place, so the centre must turn
    // black.
    system.StartSize = 20;
    system.StartColor = Color(1, 1, 0, 1);
    emitter.SetActive(true);

    Frames(0);
    EXPECT_EQ(Pixel(540, 960), 0xFFFF00FFu);
    Frames(1);
    EXPECT_EQ(Pixel(540, 960), black) << "it fell";
    EXPECT_EQ(Pixel(540, 960 - 50), 0xFFFF00FFu) << Hex(Pixel(540, 960 - 50));
    Frames(2);
    // The count shows that the particle has ended, where a black pixel could also mean that it
    // moved on.
    EXPECT_EQ(renderer->LastFrame().Particles, 0) << "its lifetime is over";
    EXPECT_EQ(Pixel(540, 960 - 50), black);
}

}  // namespace
