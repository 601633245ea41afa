/*
 * Draws small UI scenes into a software surface and checks single pixels to pin down alpha-mask
 * materials and particle drawing. Each test builds a canvas, adds images or particle systems,
 * calls Render and reads colours back through Pixel in world coordinates. The canvas centre is at
 * (540, 960), so a node's position is added to that point to find its probe. One renderer serves
 * all frames of a test, so later frames also check that changed materials and particles are picked
 * up.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "fixtures/TempDir.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;
using render_test::At;
using render_test::Hex;
using render_test::Near;

namespace {

constexpr uint32_t black = 0x000000FFu;

// One target and renderer for the whole test, as a running game keeps them.
class RenderEffectsTest : public render_test::UiSceneTest {
protected:
    // The renderer is built on what the target hands out, so the target must exist first; a failed
    // ASSERT_TRUE leaves SetUp before the dereference, and the test body is then skipped.
    void SetUp() override {
        UiSceneTest::SetUp();
        target = SoftwareTarget::Create(Screen::Width(), Screen::Height());
        ASSERT_TRUE(target);
        renderer = std::make_unique<UiRenderer>(target->Renderer());
    }
    // Undoes SetUp in reverse: the renderer goes before the target it draws on, and both before
    // the base scene.
    void TearDown() override {
        renderer.reset();
        target.reset();
        UiSceneTest::TearDown();
    }
    void Render() { renderer->RenderFrame(); }
    uint32_t Pixel(float x, float y) const { return At(*target, x, y); }

    std::unique_ptr<SoftwareTarget> target;
    std::unique_ptr<UiRenderer> renderer;
};

// 8 x 8, opaque in the middle 4 x 4 only.
std::shared_ptr<Texture2D> CentreMask() {
    auto pixels = TexturePixels::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels->SetPixel(x, y, (x >= 2 && x < 6 && y >= 2 && y < 6) ? 0xFFFFFFFFu : 0xFFFFFF00u);
    return MakeTexture(pixels, "centre");
}

TEST_F(RenderEffectsTest, AlphaMaskShowsTheImageWhereTheScaledAndOffsetMaskIsOpaque) {
    GameObject& canvas = MakeCanvas();
    // 400 x 400 in the middle of the screen: x 340..740 along the probed row.
    Image& image = AddNode(canvas, "Masked", {0, 0}, {400, 400}).AddComponent<Image>();
    image.SetSprite(render_test::SolidSprite(0xFF0000FFu));
    // Across 400 units the opaque texels 2 to 5 of 8 span u 0.25 to 0.75, which is -100 to 100
    // from the centre.
    const float probes[] = {-195, -150, -90, -50, 50, 90, 150, 195};  // from the image's centre

    struct Case {
        const char* name;
        bool mask;
        // An empty optional leaves the property unset on the material, so the case also tests the
        // default used for it.
        std::optional<float> scaleX, scaleY, offsetX, offsetY;
        std::vector<bool> shown;  // one per probe
    };
    // The expected values follow from sampling the mask at u * scale + offset. With 0.5 and 0.25
    // the rect reads only 0.25 to 0.75, so everything shows. With 1.2 and -0.1 the opaque part
    // shrinks to about -83 to 83, so 50 shows and 90 does not. With x scale 1.5 alone it runs from
    // about -133 to 0.
    const Case cases[] = {
        {"mask as is", true, {}, {}, {}, {}, {false, false, true, true, true, true, false, false}},
        // The selection animation: progress p gives scales 1 - p and offsets p / 2.
        {"selected, progress 0.5", true, 0.5f, 0.5f, 0.25f, 0.25f, {true, true, true, true, true, true, true, true}},
        {"unselected, progress -0.2",
         true,
         1.2f,
         1.2f,
         -0.1f,
         -0.1f,
         {false, false, false, true, true, false, false, false}},
        // Only x scaled: an unset y scale must read 1, or nothing would show.
        {"x scale only", true, 1.5f, {}, {}, {}, {false, false, true, true, false, false, false, false}},
        // Without a mask the whole rect is opaque, and beyond it nothing shows.
        {"no mask, shifted", false, {}, {}, 0.5f, {}, {true, true, true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new material for each case keeps values set by an earlier case from carrying over.
        auto material = std::make_shared<Material>(c.name);
        material->Shader = "UI/AlphaMask";
        if (c.mask) material->SetTexture("_MaskTex", CentreMask());
        if (c.scaleX) material->SetFloat("_ScaleX", *c.scaleX);
        if (c.scaleY) material->SetFloat("_ScaleY", *c.scaleY);
        if (c.offsetX) material->SetFloat("_OffsetX", *c.offsetX);
        if (c.offsetY) material->SetFloat("_OffsetY", *c.offsetY);
        image.SetMaterial(material);
        Render();
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            const uint32_t got = Pixel(540 + probes[i], 960);
            EXPECT_TRUE(Near(got, c.shown[i] ? 0xFF0000FFu : black))
                << c.name << " at " << probes[i] << ": " << Hex(got);
        }
        EXPECT_EQ(Pixel(540 + 205, 960), black) << c.name << ": outside the rect";
    }
}

TEST_F(RenderEffectsTest, AlphaMaskFollowsItsMaterialAsItChangesAndTintsPlainImages) {
    GameObject& canvas = MakeCanvas();
    Image& image = AddNode(canvas, "Masked", {0, 0}, {400, 400}).AddComponent<Image>();
    image.SetColor(Color(0, 1, 0, 1));  // no sprite: the mask in the image's colour
    auto material = std::make_shared<Material>("Reveal");
    material->Shader = "UI/AlphaMask";
    material->SetTexture("_MaskTex", CentreMask());
    image.SetMaterial(material);

    Render();
    EXPECT_EQ(Pixel(540 - 150, 960), black);
    EXPECT_TRUE(Near(Pixel(540, 960), 0x00FF00FFu)) << Hex(Pixel(540, 960));
    // The same material, written in place as the game's animation writes it.
    material->SetFloat("_ScaleX", 0.5f);
    material->SetFloat("_ScaleY", 0.5f);
    material->SetFloat("_OffsetX", 0.25f);
    material->SetFloat("_OffsetY", 0.25f);
    Render();
    // Here u is 0.125, and v is 0.125 or 0.875 depending on its direction; halved and moved by
    // 0.25 they give 0.3125 or 0.6875, both in the opaque middle.
    EXPECT_TRUE(Near(Pixel(540 - 150, 960 + 150), 0x00FF00FFu)) << Hex(Pixel(540 - 150, 960 + 150));
    // A sprite with no pixels still draws as the usual placeholder.
    image.SetSprite(MakePlaceholderSprite("Icons/not_there"));
    Render();
    EXPECT_EQ(renderer->LastFrame().Placeholders, 1);
}

// With PlayOnAwake off, the tests supply the particles themselves through Place, which keeps the
// drawn count exact.
ParticleSystem& AddSystem(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<RectTransform>();
    auto& system = go.AddComponent<ParticleSystem>();
    system.PlayOnAwake = false;
    return system;
}

// Gives each particle its full lifetime of 5 so that it counts as live, then hands the list over
// in place of the system's earlier particles. The vector is a copy, so the caller's particles keep
// their own lifetimes.
void Place(ParticleSystem& system, std::vector<Particle> particles) {
    for (auto& p : particles) p.RemainingLifetime = p.StartLifetime = 5;
    system.SetParticles(particles, static_cast<int>(particles.size()));
}

Particle ParticleAt(float x, float y, float size, Color color) {
    Particle p;
    p.Position = {x, y, 0};
    p.Size = size;
    p.StartColor = color;
    return p;
}

TEST_F(RenderEffectsTest, LiveParticlesDrawOverTheirCanvasAndUnderHigherCanvases) {
    GameObject& canvas = MakeCanvas();
    // Backdrop is centred on (200, 200), behind the red particle; Cover below is centred on (800,
    // 1500), in front of the blue one.
    AddNode(canvas, "Backdrop", {-340, -760}, {400, 400}).AddComponent<Image>().SetColor(Color(1, 1, 1, 1));
    ParticleSystem& plain = AddSystem(canvas, "Plain");
    Place(plain, {ParticleAt(200, 200, 40, Color(1, 0, 0, 1)), ParticleAt(800, 1500, 20, Color(0, 0, 1, 1))});
    ParticleSystem& sprites = AddSystem(canvas, "Sprites");
    sprites.ParticleSprite = render_test::SolidSprite(0xFFFF00FFu);
    Place(sprites, {ParticleAt(700, 300, 30, Color(1, 1, 1, 1))});
    ParticleSystem& off = AddSystem(canvas, "Off");
    Place(off, {ParticleAt(300, 1200, 40, Color(1, 1, 1, 1))});
    off.SetEnabled(false);

    GameObject& front = MakeCanvas("Front");
    front.GetComponent<Canvas>()->SetSortingOrder(5);
    AddNode(front, "Cover", {260, 540}, {100, 100}).AddComponent<Image>().SetColor(Color(0, 1, 0, 1));

    Render();
    EXPECT_EQ(Pixel(200, 200), 0xFF0000FFu) << "over the white backdrop: " << Hex(Pixel(200, 200));
    // Size 40 reaches 20 each way: 17 is inside even towards the corner, so the particle is a
    // square, and 24 is past its edge.
    EXPECT_EQ(Pixel(200 + 17, 200 + 17), 0xFF0000FFu);
    EXPECT_EQ(Pixel(200 + 24, 200), 0xFFFFFFFFu) << "only as large as its size";
    EXPECT_EQ(Pixel(800, 1500), 0x00FF00FFu) << "the higher canvas covers it";
    EXPECT_EQ(Pixel(700, 300), 0xFFFF00FFu) << "its sprite";
    EXPECT_EQ(Pixel(700 + 20, 300), black);
    EXPECT_EQ(Pixel(300, 1200), black) << "a disabled system draws nothing";
    // Two from Plain and one from Sprites; the blue one counts though Front hides it, and the
    // disabled system adds none.
    EXPECT_EQ(renderer->LastFrame().Particles, 3);

    // Particles move: the next frame draws them where they are now.
    Place(plain, {ParticleAt(500, 500, 40, Color(1, 0, 0, 1))});
    Render();
    EXPECT_EQ(Pixel(500, 500), 0xFF0000FFu);
    EXPECT_EQ(Pixel(200, 200), 0xFFFFFFFFu);
}

TEST_F(RenderEffectsTest, ParticleSpritesComeFromTheirNameAndAMissingOneIsASquare) {
    // A 4 x 4 sprite on disk: left half cyan, right half yellow.
    testing_support::TempDir dir("brambleholt-particles");
    std::filesystem::create_directories(dir / "Resources" / "Icons");
    auto pixels = TexturePixels::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels->SetPixel(x, y, x < 2 ? 0x00FFFFFFu : 0xFFFF00FFu);
    ASSERT_EQ(IMG_SavePNG(pixels->Surface, (dir / "Resources" / "Icons" / "spark.png").c_str()), 0);
    Application::SetAssetsPath(dir.Path());
    // Drops assets loaded before the path changed, so the names below are looked up in the
    // temporary folder.
    Resources::UnloadAll();

    GameObject& canvas = MakeCanvas();
    ParticleSystem& named = AddSystem(canvas, "Named");
    named.SpriteName = "Icons/spark";
    Place(named, {ParticleAt(540, 960, 100, Color(1, 1, 1, 1))});
    ParticleSystem& missing = AddSystem(canvas, "Missing");
    missing.SpriteName = "Icons/no_such_spark";
    Place(missing, {ParticleAt(100, 100, 20, Color(1, 0, 1, 1)), ParticleAt(200, 100, 20, Color(1, 0, 1, 1))});

    Render();
    Render();
    // The particle spans x 490 to 590, 25 for each texel, so 30 either side of the centre lands in
    // the outer cyan and yellow texels; the white tint leaves them unchanged.
    EXPECT_EQ(Pixel(540 - 30, 960), 0x00FFFFFFu) << Hex(Pixel(540 - 30, 960));
    EXPECT_EQ(Pixel(540 + 30, 960), 0xFFFF00FFu) << Hex(Pixel(540 + 30, 960));
    EXPECT_EQ(Pixel(100, 100), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(200, 100), 0xFF00FFFFu);
    EXPECT_EQ(CountLogged("no_such_spark"), 1) << "said once, however many particles and frames";
}

}  // namespace
