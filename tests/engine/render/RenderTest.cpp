/*
 * Renders whole scenes in software and checks pixels for layout, text, clipping, fading, stacking,
 * placeholders, materials and sliced or tiled sprites, along with screenshots and camera
 * conversions. Typically a test builds nodes under a canvas, calls Render for a surface and reads
 * it through At in world units, or through BrightIn, which counts in surface pixels with y down.
 * On the 1080 x 1920 screen the canvas centre is (540, 960), so a node at (-300, 500) is probed at
 * (240, 1460). Colours are packed as 0xRRGGBBAA, and untouched background reads 0x000000FF.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "fixtures/TempDir.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;

namespace {

int Channel(uint32_t rgba, int index) { return static_cast<int>((rgba >> (24 - 8 * index)) & 0xFF); }

// The tolerance applies to each channel alone, alpha included, so rounding in a blend passes but a
// shift of 4 in a single channel fails.
bool Near(uint32_t got, uint32_t want, int tolerance = 3) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(Channel(got, i) - Channel(want, i)) > tolerance) return false;
    return true;
}

std::string Hex(uint32_t rgba) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%08X", rgba);
    return buffer;
}

class RenderTest : public render_test::UiSceneTest {
protected:
    // Draws the scene on a fresh 1080 x 1920 surface.
    std::unique_ptr<SoftwareTarget> Render() {
        auto target = SoftwareTarget::Create(Screen::Width(), Screen::Height());
        EXPECT_TRUE(target);
        UiRenderer renderer(target->Renderer());
        renderer.RenderFrame();
        // The stats are copied out because the renderer ends with this call, while the surface
        // lives on in the returned target. Each call overwrites them, so they describe the latest
        // frame only.
        lastStats = renderer.LastFrame();
        return target;
    }
    // Pixel of a world point (y up) on the surface (y down).
    static uint32_t At(const SoftwareTarget& t, float x, float y) {
        return t.PixelAt(static_cast<int>(x), t.Height() - 1 - static_cast<int>(y));
    }
    Image& AddImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
        auto& image = AddNode(parent, name, position, size).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    // Bright pixels (any channel above 128) inside a screen-pixel box (y down).
    static int BrightIn(const SoftwareTarget& t, int x0, int y0, int x1, int y1) {
        // Both ranges are half-open: x1 and y1 are left out, so a box from 140 to 940 covers 800
        // columns.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = t.PixelAt(x, y);
                if (Channel(p, 0) > 128 || Channel(p, 1) > 128 || Channel(p, 2) > 128) ++n;
            }
        return n;
    }

    UiRenderer::Stats lastStats;
};

TEST_F(RenderTest, ProbesFindEachImageAndTheTextWhereTheLayoutPutsThem) {
    GameObject& canvas = MakeCanvas();
    AddImage(canvas, "Red", {-300, 500}, {200, 200}, Color(1, 0, 0, 1));
    AddImage(canvas, "Green", {300, 500}, {200, 200}, Color(0, 1, 0, 1));
    // Anchored to the bottom-left corner rather than the middle.
    Image& blue = AddImage(canvas, "Blue", {150, 100}, {100, 60}, Color(0, 0, 1, 1));
    // With both anchors at (0, 0) the position counts from the screen's corner, so blue covers x
    // 100 to 200 and y 70 to 130.
    blue.GetRectTransform().SetAnchorMin({0, 0});
    blue.GetRectTransform().SetAnchorMax({0, 0});
    // Rotated a quarter turn: 300 wide becomes 300 tall.
    Image& bar = AddImage(canvas, "Bar", {0, -400}, {300, 40}, Color(1, 1, 0, 1));
    bar.GetRectTransform().SetLocalEulerAngles({0, 0, 90});

    GameObject& label = AddNode(canvas, "Label", {0, 0}, {800, 200});
    Text& text = label.AddComponent<Text>();
    text.SetText("HHHH");
    text.SetFontSize(80);
    text.SetAlignment(TextAnchor::MiddleCenter);

    auto t = Render();
    EXPECT_EQ(At(*t, 240, 1460), 0xFF0000FFu) << Hex(At(*t, 240, 1460));
    EXPECT_EQ(At(*t, 840, 1460), 0x00FF00FFu);
    EXPECT_EQ(At(*t, 150, 100), 0x0000FFFFu);
    EXPECT_EQ(At(*t, 540, 960 - 400 + 140), 0xFFFF00FFu);  // the bar now reaches 150 up and down
    // Unrotated, the bar would cover x 390 to 690 and this pixel would be yellow; turned, it
    // covers 520 to 560.
    EXPECT_EQ(At(*t, 540 + 60, 960 - 400), 0x000000FFu);   // and is only 40 wide
    // Just outside each image: background.
    EXPECT_EQ(At(*t, 240 + 105, 1460), 0x000000FFu);
    EXPECT_EQ(At(*t, 150, 100 + 35), 0x000000FFu);

    // The text is one line centred in its rect: lit pixels only inside the
    // line's box, and plenty of them.
    auto font = Font::Default();
    ASSERT_TRUE(font);
    // The expected box comes from the font's own measurements, so the checks don't depend on fixed
    // glyph sizes. The line's centre is 960 whether counted from the top or the bottom of a
    // 1920-high surface.
    const int width = font->MeasureWidth("HHHH", 80, FontStyle::Normal);
    const FontMetrics m = font->Metrics(80, FontStyle::Normal);
    const int left = 540 - width / 2, right = 540 + width / 2;
    const int top = 960 - m.LineSkip / 2, bottom = 960 + m.LineSkip / 2;
    // The lower limit grows with the text, a sixth of its width times its ascent. The strips that
    // must be empty start 3 pixels beyond the line, which leaves room for soft glyph edges.
    EXPECT_GT(BrightIn(*t, left, top, right, bottom), width * m.Ascent / 6);
    EXPECT_EQ(BrightIn(*t, 140, 860, left - 3, 1060), 0);
    EXPECT_EQ(BrightIn(*t, right + 3, 860, 940, 1060), 0);
    EXPECT_EQ(BrightIn(*t, 140, 860, 940, top - 3), 0);
    EXPECT_EQ(lastStats.Placeholders, 0);
}

TEST_F(RenderTest, MasksClipCanvasGroupsFadeAndSortOrderStacks) {
    GameObject& canvas = MakeCanvas();
    GameObject& window = AddNode(canvas, "Window", {0, 0}, {200, 200});
    // The mask sits on the parent and clips its child: the window spans x 440 to 640 and the image
    // 240 to 840, so the ends beyond the window are cut.
    window.AddComponent<RectMask2D>();
    AddImage(window, "Wide", {0, 0}, {600, 100}, Color(1, 1, 1, 1));

    GameObject& faded = AddNode(canvas, "Faded", {0, 500}, {100, 100});
    // The fade must reach the child: white at alpha 0.5 over black gives about 127.5 in each
    // colour channel, and Near takes either rounding.
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    AddImage(faded, "Child", {0, 0}, {100, 100}, Color(1, 1, 1, 1));

    // Canvases draw by sort order, whatever their creation order: the higher one ends on top.
    GameObject& front = MakeCanvas("Front");
    front.GetComponent<Canvas>()->SetSortingOrder(5);
    AddImage(front, "Cyan", {0, -500}, {100, 100}, Color(0, 1, 1, 1));
    // Back is created last, so drawing in creation order would put magenta over cyan. Cyan spans x
    // 490 to 590 and magenta 440 to 640, which leaves 620 as magenta alone.
    GameObject& back = MakeCanvas("Back");
    back.GetComponent<Canvas>()->SetSortingOrder(-1);
    AddImage(back, "Magenta", {0, -500}, {200, 100}, Color(1, 0, 1, 1));

    auto t = Render();
    EXPECT_EQ(At(*t, 540, 460), 0x00FFFFFFu);
    EXPECT_EQ(At(*t, 540 + 80, 460), 0xFF00FFFFu);
    EXPECT_EQ(At(*t, 540, 960), 0xFFFFFFFFu);
    EXPECT_EQ(At(*t, 540 + 95, 960), 0xFFFFFFFFu);
    EXPECT_EQ(At(*t, 540 + 105, 960), 0x000000FFu);  // the image goes on, the mask stops it
    EXPECT_EQ(At(*t, 540 - 250, 960), 0x000000FFu);
    EXPECT_TRUE(Near(At(*t, 540, 1460), 0x808080FFu)) << Hex(At(*t, 540, 1460));
}

TEST_F(RenderTest, AMissingSpriteDrawsATintedBoxWithItsNameAndLogsOnce) {
    GameObject& canvas = MakeCanvas();
    Image& missing = AddImage(canvas, "Missing", {0, 0}, {300, 120}, Color(1, 1, 1, 1));
    missing.SetSprite(MakePlaceholderSprite("Icons/nothing_here"));

    auto first = Render();
    auto second = Render();
    // This is the second frame's count alone, while the log line below is counted over both
    // frames.
    EXPECT_EQ(lastStats.Placeholders, 1);
    EXPECT_EQ(CountLogged("Icons/nothing_here"), 1);

    // The box is filled (away from the label), its rounded corner is not, and the name is written on it.
    const uint32_t fill = At(*second, 540 - 140, 960);
    EXPECT_GT(Channel(fill, 0), 200);
    EXPECT_LT(Channel(fill, 1), 150);
    EXPECT_EQ(At(*second, 540 - 150, 960 + 59), 0x000000FFu);
    int dark = 0;
    for (int x = 540 - 100; x < 540 + 100; ++x) {
        uint32_t p = At(*second, static_cast<float>(x), 960);
        if (Channel(p, 0) < 100) ++dark;
    }
    EXPECT_GT(dark, 10) << "no label on the placeholder";
}

TEST_F(RenderTest, ScreenshotsEncodeToPngAndJpegThatReadBack) {
    GameObject& canvas = MakeCanvas();
    AddImage(canvas, "Red", {0, 0}, {400, 400}, Color(1, 0, 0, 1));
    testing_support::TempDir dir;

    ASSERT_TRUE(ScreenCapture::CaptureToFile(dir / "shot.png", ImageFormat::Png));
    auto png = TexturePixels::Load(dir / "shot.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 1080);
    EXPECT_EQ(png->Height(), 1920);
    EXPECT_EQ(png->GetPixel(540, 960), 0xFF0000FFu);
    EXPECT_EQ(png->GetPixel(10, 10), 0x000000FFu);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

    auto jpeg = ScreenCapture::CaptureEncoded(ImageFormat::Jpeg, 90);
    // Has to be fatal, as the bytes below are indexed; 0xFF 0xD8 is the marker that opens a JPEG.
    // The colour check after decoding allows 12 instead of 3 because the format is lossy.
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto decoded = TexturePixels::Decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(Near(decoded->GetPixel(540, 960), 0xFF0000FFu, 12)) << Hex(decoded->GetPixel(540, 960));

    // A folder that is not there: a clear failure, not a crash.
    EXPECT_FALSE(ScreenCapture::CaptureToFile(dir / "no" / "such" / "shot.png", ImageFormat::Png));
    EXPECT_EQ(FormatForFile("a/b.JPG"), ImageFormat::Jpeg);
    EXPECT_EQ(FormatForFile("a/b.png"), ImageFormat::Png);
}

TEST_F(RenderTest, ASmallerScreenScalesTheCanvasDown) {
    // Set before the target is created, since Render takes its size from Screen. At half scale
    // (-300, 500) becomes (-150, 250) from the centre (270, 480), which is the probe at (120,
    // 730).
    Screen::SetSize(540, 960);
    GameObject& canvas = MakeCanvas();
    AddImage(canvas, "Red", {-300, 500}, {200, 200}, Color(1, 0, 0, 1));
    auto t = Render();
    ASSERT_EQ(t->Width(), 540);
    EXPECT_EQ(At(*t, 120, 730), 0xFF0000FFu);
    EXPECT_EQ(At(*t, 120 + 55, 730), 0x000000FFu);
}

TEST_F(RenderTest, TheTestTemplateRendersWhereItsRectsSay) {
    auto probe = Resources::Load<Template>("Tests/RenderProbe");
    ASSERT_TRUE(probe);
    ASSERT_TRUE(Instantiate(*probe, nullptr));
    auto t = Render();
    // Red panel at the top left, green at the top right, a blue bar across the bottom.
    EXPECT_EQ(At(*t, 200, 1720), 0xFF0000FFu) << Hex(At(*t, 200, 1720));
    EXPECT_EQ(At(*t, 880, 1720), 0x00FF00FFu);
    EXPECT_EQ(At(*t, 540, 100), 0x0000FFFFu);
    EXPECT_EQ(At(*t, 540, 1720), 0x000000FFu);
    // The title text sits in the middle band and nowhere else.
    EXPECT_GT(BrightIn(*t, 140, 900, 940, 1020), 200);
    EXPECT_EQ(BrightIn(*t, 140, 1100, 940, 1300), 0);
}

TEST_F(RenderTest, CutoutMaterialsLeaveHolesAndGrayscaleDesaturates) {
    GameObject& canvas = MakeCanvas();
    // White under the black overlay makes the hole visible; without it the hole would show the
    // black background and look just like the overlay.
    AddImage(canvas, "Under", {0, 0}, {1080, 1920}, Color(1, 1, 1, 1));
    Image& overlay = AddImage(canvas, "Overlay", {0, 0}, {1080, 1920}, Color(0, 0, 0, 1));
    auto material = std::make_shared<Material>("Overlay");
    material->Shader = "UI/Cutout";
    // A hole 0.2 wide and 0.1 high at viewport (0.25, 0.75); the second vector shows nothing.
    material->SetVector("_PosMod", Vector4(0.5f - 0.25f, 0.5f - 0.75f, 1 / 0.2f, 1 / 0.1f));
    material->SetVector("_PosMod2", Vector4(10, 10, 1, 1));
    overlay.SetMaterial(material);

    auto red = TexturePixels::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red->SetPixel(x, y, 0xFF0000FF);
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "red";
    sprite->Texture = MakeTexture(red, "red");
    sprite->TextureRect = Rect(0, 0, 4, 4);
    Image& gray = AddImage(canvas, "Gray", {300, -600}, {100, 100}, Color(1, 1, 1, 1));
    gray.SetSprite(sprite);
    auto grayMaterial = std::make_shared<Material>("Off");
    grayMaterial->Shader = "UI/Grayscale";
    gray.SetMaterial(grayMaterial);

    auto t = Render();
    EXPECT_EQ(At(*t, 1080 * 0.25f, 1920 * 0.75f), 0xFFFFFFFFu);             // in the hole
    EXPECT_EQ(At(*t, 1080 * 0.25f + 80, 1920 * 0.75f + 60), 0xFFFFFFFFu);  // still inside (0.1 by 0.05 each way)
    EXPECT_EQ(At(*t, 1080 * 0.25f + 130, 1920 * 0.75f), 0x000000FFu);      // beyond its width
    EXPECT_EQ(At(*t, 540, 300), 0x000000FFu);
    // Full red weighted by 0.299 for luminance gives 0.299 * 255, about 76, which is 0x4C.
    EXPECT_TRUE(Near(At(*t, 840, 360), 0x4C4C4CFFu)) << Hex(At(*t, 840, 360));
}

// Calls colorAt once for each pixel to fill the texture. It is a plain function pointer, so only
// lambdas without captures fit; a pattern that needs the size gets it as the third argument.
std::shared_ptr<Sprite> PatternSprite(int size, float pixelsPerUnit, uint32_t (*colorAt)(int x, int y, int size)) {
    auto pixels = TexturePixels::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels->SetPixel(x, y, colorAt(x, y, size));
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "pattern";
    sprite->Texture = MakeTexture(pixels, "pattern");
    sprite->TextureRect = Rect(0, 0, static_cast<float>(size), static_cast<float>(size));
    sprite->PixelsPerUnit = pixelsPerUnit;
    return sprite;
}

TEST_F(RenderTest, SlicedImagesKeepTheirBordersAndTiledImagesRepeat) {
    GameObject& canvas = MakeCanvas();
    // 4 x 4 pixels, left half red, right half blue; at 10 pixels a unit a tile is 40 units wide.
    Image& tiled = AddImage(canvas, "Tiled", {0, 300}, {100, 40}, Color(1, 1, 1, 1));
    tiled.SetSprite(PatternSprite(4, 10, [](int x, int, int) { return x < 2 ? 0xFF0000FFu : 0x0000FFFFu; }));
    // The 100 units hold two and a half tiles: five stripes of 20, the last tile cut off after its
    // red half. Each probe below sits in the middle of a stripe.
    tiled.SetType(Image::Type::Tiled);
    // 6 x 6 pixels, a 2-pixel red frame around green; at 10 pixels a unit the frame is 20 units thick.
    Image& sliced = AddImage(canvas, "Sliced", {0, -300}, {160, 100}, Color(1, 1, 1, 1));
    auto frame = PatternSprite(6, 10, [](int x, int y, int n) {
        return (x < 2 || y < 2 || x >= n - 2 || y >= n - 2) ? 0xFF0000FFu : 0x00FF00FFu;
    });
    // Without a border the sprite would simply stretch, making the frame about 53 units wide (2 of
    // 6 pixels over 160), and the probes at 25 and 135 would be red instead of green.
    frame->Border = Vector4(2, 2, 2, 2);
    sliced.SetSprite(frame);
    sliced.SetType(Image::Type::Sliced);

    auto t = Render();
    const float left = 540 - 50, row = 960 + 300;
    const uint32_t expected[] = {0xFF0000FFu, 0x0000FFFFu, 0xFF0000FFu, 0x0000FFFFu, 0xFF0000FFu};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(*t, left + 10 + 20 * i, row), expected[i]) << i;

    const float x0 = 540 - 80, y0 = 960 - 300 - 50;
    EXPECT_EQ(At(*t, x0 + 10, y0 + 50), 0xFF0000FFu);   // left frame, as thick as drawn
    EXPECT_EQ(At(*t, x0 + 25, y0 + 50), 0x00FF00FFu);   // the middle stretches
    EXPECT_EQ(At(*t, x0 + 135, y0 + 50), 0x00FF00FFu);
    EXPECT_EQ(At(*t, x0 + 150, y0 + 50), 0xFF0000FFu);
    EXPECT_EQ(At(*t, x0 + 80, y0 + 90), 0xFF0000FFu);   // top frame
}

TEST_F(RenderTest, CamerasConvertBetweenWorldScreenAndViewport) {
    Camera& pixels = GameObject::Create("PixelCamera").AddComponent<Camera>();
    Camera& ortho = GameObject::Create("OrthoCamera").AddComponent<Camera>();
    // With no camera tagged, Main gives the first one created; the MainCamera tag then wins over
    // creation order.
    EXPECT_EQ(Camera::Main(), &pixels);
    ortho.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &ortho);

    EXPECT_EQ(pixels.WorldToScreenPoint({100, 200, 5}), Vector3(100, 200, 5));
    EXPECT_EQ(pixels.WorldToViewportPoint({540, 480, 0}), Vector3(0.5f, 0.25f, 0));
    EXPECT_EQ(pixels.ViewportToWorldPoint({1, 1, 0}), Vector3(1080, 1920, 0));

    // The size is half the visible height, so 1920 pixels over 10 units make 192 a unit, and
    // Position falls at the screen's centre. World y 8 is 5 above it, exactly the top edge.
    ortho.OrthographicSize = 5;  // the screen shows 10 units of height
    ortho.Position = {2, 3, 0};
    EXPECT_EQ(ortho.WorldToScreenPoint({2, 3, 0}), Vector3(540, 960, 0));
    EXPECT_EQ(ortho.WorldToViewportPoint({2, 8, 0}), Vector3(0.5f, 1, 0));
    // This point lands at x 540 - 3.5 * 192 = -132, off the screen, so the round trip also needs
    // coordinates that are not clamped.
    Vector3 back = ortho.ScreenToWorldPoint(ortho.WorldToScreenPoint({-1.5f, 4.25f, 2}));
    EXPECT_NEAR(back.x, -1.5f, 1e-4);
    EXPECT_NEAR(back.y, 4.25f, 1e-4);
    EXPECT_EQ(back.z, 2);
}

}  // namespace
