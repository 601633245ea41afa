// A renderer that keeps its picture redraws only what changed. Each frame it
// draws must equal the same frame drawn whole on a fresh surface: any stale
// pixel (something changed and the old picture still shows) fails here.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;

namespace {

// A texture with soft, half-clear edges and a pattern, so blending and slicing show in the pixels.
std::shared_ptr<TexturePixels> Pattern(int size, uint32_t seed) {
    auto pixels = TexturePixels::Create(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The distance to the nearest side. It gives alpha 60, 105, 150 and 195 on the outer
            // four rings and 255 inside them.
            const uint32_t edge = std::min({x, y, size - 1 - x, size - 1 - y});
            const uint32_t alpha = edge < 4 ? 60 + edge * 45 : 255;
            // Red varies along x, green along y and blue with both, so a shifted, mirrored or
            // wrongly cut picture gives other pixels. The seed moves the starting colours: with
            // seed 1 the corner pixel has red 31, green 17 and blue 1.
            const uint32_t r = (x * 7 + seed * 31) & 0xFF, g = (y * 5 + seed * 17) & 0xFF, b = ((x ^ y) * 3 + seed) & 0xFF;
            pixels->SetPixel(x, y, (r << 24) | (g << 16) | (b << 8) | alpha);
        }
    }
    return pixels;
}

// Makes a sprite that covers the whole texture with the same border on all four sides. The pixels
// are shared and not copied, so writing to them later changes the sprites built on them.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<TexturePixels> pixels, float border, const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    sprite->Texture = MakeTexture(pixels, name);
    sprite->Texture->Width = pixels->Width();
    sprite->Texture->Height = pixels->Height();
    sprite->TextureRect = Rect(0, 0, static_cast<float>(pixels->Width()), static_cast<float>(pixels->Height()));
    sprite->Border = Vector4(border, border, border, border);
    return sprite;
}

class PartialRedrawTest : public render_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        target = SoftwareTarget::Create(Screen::Width(), Screen::Height());
        ASSERT_TRUE(target);
        renderer = std::make_unique<UiRenderer>(target->Renderer());
        // Nothing is drawn until a test asks for it, so the first frame meets the complete scene.
        BuildScene();
    }
    void TearDown() override {
        // Released before the target whose renderer it draws through.
        renderer.reset();
        target.reset();
        UiSceneTest::TearDown();
    }

    // The sprite may be null, as for the list frame, which is then a plain area in the given
    // colour.
    Image& AddImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                    std::shared_ptr<Sprite> sprite, Color color = Color(1, 1, 1, 1)) {
        auto& image = AddNode(parent, name, position, size).AddComponent<Image>();
        image.SetSprite(std::move(sprite));
        image.SetColor(color);
        return image;
    }
    Text& AddText(GameObject& parent, const std::string& name, Vector2 position, const std::string& words) {
        auto& text = AddNode(parent, name, position, {600, 70}).AddComponent<Text>();
        text.SetText(words);
        text.SetFontSize(40);
        text.SetAlignment(TextAnchor::MiddleLeft);
        return text;
    }

    // A window over a backdrop: sliced frames, a masked list laid out by a layout group, scaled,
    // rotated, mirrored and radially filled pictures, a faded group, particles and a canvas on top.
    void BuildScene() {
        frameSprite = SpriteOf(Pattern(64, 1), 16, "frame");
        // Kept as a member because one of the changes rewrites these pixels in place.
        iconPixels = Pattern(48, 2);
        iconSprite = SpriteOf(iconPixels, 0, "icon");
        otherSprite = SpriteOf(Pattern(32, 3), 0, "other");
        GameObject& canvas = MakeCanvas();
        // This has to stay the first child of the canvas: a later test finds the backdrop as child
        // 0 of the panel's parent.
        AddImage(canvas, "Backdrop", {0, 0}, {1080, 1920}, SpriteOf(Pattern(64, 4), 0, "backdrop"));
        // At alpha 0.85 the backdrop shows through, so redrawing a part of the panel means
        // redrawing what lies beneath it first. Blending onto the kept pixels would apply the
        // panel twice.
        panel = &AddImage(canvas, "Panel", {0, 100}, {900, 1500}, frameSprite, Color(1, 1, 1, 0.85f));
        panel->SetType(Image::Type::Sliced);
        title = &AddText(canvas, "Title", {0, 780}, "Gold 100");

        Image& listFrame = AddImage(canvas, "List", {0, 300}, {800, 600}, nullptr, Color(0.1f, 0.1f, 0.2f, 1));
        // The eight cells need 8 * 100 + 7 * 10 = 870 units of height in a frame of 600, so the
        // mask really cuts some of them off.
        listFrame.GetGameObject().AddComponent<Mask>();
        GameObject& content = AddNode(listFrame.GetGameObject(), "Content", {0, 0}, {760, 900});
        content.AddComponent<VerticalLayoutGroup>().SetSpacing(10);
        // Points to the content inside the mask and not to the frame, so scrolling moves the cells
        // while the clipped area stays where it is.
        list = &content;
        for (int i = 0; i < 8; ++i) {
            // The position given here is provisional, as the layout group places the cells one
            // below another.
            Image& cell = AddImage(content, "Cell" + std::to_string(i), {0, 0}, {760, 100}, frameSprite);
            cell.SetType(Image::Type::Sliced);
            // Cells, icons and labels grow together, so one index addresses the parts of the same
            // cell.
            cells.push_back(&cell);
            icons.push_back(&AddImage(cell.GetGameObject(), "Icon", {-300, 0}, {80, 80}, iconSprite));
            labels.push_back(&AddText(cell.GetGameObject(), "Label", {60, 0}, "Cell " + std::to_string(i)));
        }

        rotated = &AddImage(canvas, "Rotated", {-300, -450}, {160, 100}, iconSprite);
        rotated->GetRectTransform().SetLocalEulerAngles({0, 0, 30});
        radial = &AddImage(canvas, "Radial", {300, -450}, {160, 160}, iconSprite);
        radial->SetType(Image::Type::Filled);
        radial->SetFillMethod(Image::FillMethod::Radial360);
        radial->SetFillAmount(0.3f);
        mirrored = &AddImage(canvas, "Mirrored", {0, -450}, {120, 120}, otherSprite);
        // A scale of -1 flips the picture from left to right, so its corners reach the renderer in
        // reverse order.
        mirrored->GetRectTransform().SetLocalScale({-1, 1, 1});
        GameObject& faded = AddNode(canvas, "Faded", {0, -650}, {800, 150});
        group = &faded.AddComponent<CanvasGroup>();
        // The group's alpha applies to both children, so changing it affects pictures whose own
        // colour stays the same.
        group->SetAlpha(0.6f);
        AddImage(faded, "Left", {-200, 0}, {300, 120}, frameSprite).SetType(Image::Type::Sliced);
        AddImage(faded, "Right", {200, 0}, {300, 120}, otherSprite);
        over = &AddImage(canvas, "Over", {-100, -820}, {200, 120}, iconSprite, Color(1, 1, 1, 0.7f));
        // Under is added after Over and therefore starts out drawn above it. The two share an area
        // of 100 by 90 units, where a change of order shows in the pixels.
        under = &AddImage(canvas, "Under", {0, -850}, {200, 120}, otherSprite);
        GameObject& sparks = AddNode(canvas, "Sparks", {0, 0}, {10, 10});
        particles = &sparks.AddComponent<ParticleSystem>();
        // The system emits nothing by itself, so the particle on screen is the one that
        // PlaceParticle sets.
        particles->PlayOnAwake = false;
        PlaceParticle({200, 300, 0}, 30, Color(1, 0.8f, 0.2f, 0.9f));

        GameObject& top = MakeCanvas("Top");
        Canvas* topCanvas = top.GetComponent<Canvas>();
        // The sorting order takes effect through the override, which puts this canvas above the
        // first one.
        topCanvas->SetOverrideSorting(true);
        topCanvas->SetSortingOrder(5);
        badge = &AddImage(top, "Badge", {380, 820}, {120, 120}, iconSprite, Color(1, 0.5f, 0.5f, 1));
    }

    // Hands the system a list of one particle, so a second call moves the spark instead of adding
    // another. These tests run no frame loop, so the particle does not age or drift between draws.
    void PlaceParticle(Vector3 position, float size, Color color) {
        Particle p;
        p.Position = position;
        p.Size = size;
        p.StartColor = color;
        p.RemainingLifetime = p.StartLifetime = 5;
        particles->SetParticles({p}, 1);
    }

    // Draws the next frame on the kept picture and compares it with the same frame drawn whole.
    ::testing::AssertionResult SameAsWholeFrame() {
        // The kept renderer goes first, so it meets the change before a second renderer has
        // touched the scene. The frame statistics that callers read afterwards come from this
        // draw.
        renderer->RenderFrame();
        // A new surface and renderer have no earlier picture to rely on, so this draw is complete
        // by construction.
        auto fresh = SoftwareTarget::Create(target->Width(), target->Height());
        UiRenderer whole(fresh->Renderer());
        whole.RenderFrame();
        SDL_Surface* a = target->Surface();
        SDL_Surface* b = fresh->Surface();
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a->h; ++y) {
            // Rows are found through the pitch, since a surface may pad its rows. The comparison
            // covers the width times four bytes and leaves any padding out.
            const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
            const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
            // Equal rows are skipped in one comparison, so the slower walk over single pixels runs
            // just for rows that differ.
            if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) == 0) continue;
            for (int x = 0; x < a->w; ++x) {
                if (std::memcmp(rowA + x * 4, rowB + x * 4, 4) == 0) continue;
                // Counts every differing pixel but remembers the place of the first alone, for the
                // message.
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ from a whole redraw, the first at (" << firstX
                                             << ", " << firstY << "): kept " << render_test::Hex(target->PixelAt(firstX, firstY))
                                             << ", whole " << render_test::Hex(fresh->PixelAt(firstX, firstY));
    }
    // The width is widened before the multiplication, so the product is computed in the larger
    // type.
    long long ScreenPixels() const { return static_cast<long long>(target->Width()) * target->Height(); }

    std::unique_ptr<SoftwareTarget> target;
    // Declared after the target, so it is also destroyed first if TearDown did not run.
    std::unique_ptr<UiRenderer> renderer;
    std::shared_ptr<Sprite> frameSprite, iconSprite, otherSprite;
    std::shared_ptr<TexturePixels> iconPixels;
    // These pointers refer to components owned by the scene. The one to Over dangles once a change
    // has destroyed its object, so no later step may use it.
    Image *panel = nullptr, *rotated = nullptr, *radial = nullptr, *mirrored = nullptr, *over = nullptr,
          *under = nullptr, *badge = nullptr;
    Text* title = nullptr;
    GameObject* list = nullptr;
    CanvasGroup* group = nullptr;
    ParticleSystem* particles = nullptr;
    std::vector<Image*> cells, icons;
    std::vector<Text*> labels;
};

TEST_F(PartialRedrawTest, EveryKindOfChangeRedrawsWhatItTouchesAndNothingStaleStays) {
    ASSERT_TRUE(SameAsWholeFrame());
    // With no earlier picture to build on, the first frame has to be drawn whole.
    EXPECT_TRUE(renderer->LastFrame().FullRedraw);
    ASSERT_TRUE(SameAsWholeFrame());
    EXPECT_EQ(renderer->LastFrame().RedrawnPixels, 0) << "an unchanged frame redraws nothing";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one scene in this order. Showing a cell relies on the step that hid
    // it, and swapping the two overlapping pictures has to come before the step that destroys one
    // of them.
    const std::vector<Change> changes = {
        {"a text's words", [&] { title->SetText("Gold 12,345"); }},
        {"a shorter text", [&] { labels[2]->SetText("C"); }},
        {"a text's colour", [&] { labels[3]->SetColor(Color(1, 0.2f, 0.2f, 1)); }},
        {"a frame's tint", [&] { cells[1]->SetColor(Color(0.5f, 1, 0.5f, 0.6f)); }},
        {"a cell hidden, the list closing up", [&] { cells[0]->GetGameObject().SetActive(false); }},
        {"the cell shown again", [&] { cells[0]->GetGameObject().SetActive(true); }},
        {"an icon moved a little", [&] { icons[4]->GetRectTransform().SetAnchoredPosition({-297.4f, 1.6f}); }},
        {"the list's spacing grown, moving the cells", [&] { list->GetComponent<VerticalLayoutGroup>()->SetSpacing(24); }},
        {"the list scrolled under its mask", [&] { list->GetComponent<RectTransform>()->SetAnchoredPosition({0, 137}); }},
        {"a radial fill grown", [&] { radial->SetFillAmount(0.71f); }},
        {"a rotation", [&] { rotated->GetRectTransform().SetLocalEulerAngles({0, 0, 47}); }},
        {"a mirrored picture moved", [&] { mirrored->GetRectTransform().SetAnchoredPosition({25, -440}); }},
        {"pixels of a picture rewritten",
         [&] {
             // The block covers 20 by 20 of the 48 by 48 pixels, and it shows in each place where
             // the icon sprite is used, including the badge on the other canvas.
             for (int y = 10; y < 30; ++y)
                 for (int x = 10; x < 30; ++x) iconPixels->SetPixel(x, y, 0x20E040FFu);
             // The texture and sprite pointers stay the same when pixels are rewritten in place;
             // the raised version marks the content as new.
             ++iconPixels->Version;
         }},
        {"a sprite swapped", [&] { icons[5]->SetSprite(otherSprite); }},
        {"a group faded", [&] { group->SetAlpha(0.25f); }},
        {"two overlapping pictures swapping order", [&] { under->GetGameObject().SetSiblingIndex(over->GetGameObject().GetSiblingIndex()); }},
        {"a picture gone, showing what was under it", [&] { DestroyImmediate(&over->GetGameObject()); }},
        {"a particle moved", [&] { PlaceParticle({260, 340, 0}, 36, Color(0.2f, 0.8f, 1, 0.9f)); }},
        {"a canvas on top moved", [&] { badge->GetRectTransform().SetAnchoredPosition({300, 700}); }},
        {"changes at the top and the bottom, one adding a line",
         [&] {
             // The title sits near the top and the other picture near the bottom, so a single
             // rectangle around both changes would consist largely of unchanged picture.
             title->SetText("Gold 12,346\nand more");
             under->SetColor(Color(1, 1, 0.3f, 1));
         }},
        {"a material", [&] {
             // The sprite, colour and position stay the same here, so the material has to count as
             // a change of its own.
             auto material = std::make_shared<Material>();
             material->Shader = "UI/Grayscale";
             icons[6]->SetMaterial(material);
         }},
    };
    for (const Change& change : changes) {
        // Names the change in the output when one of the checks below fails.
        SCOPED_TRACE(change.what);
        change.apply();
        // A renderer that redrew everything each time would pass this comparison too. The three
        // checks after it show that the frame took the partial path, that it did redraw something
        // and that this was less than half the screen.
        ASSERT_TRUE(SameAsWholeFrame());
        EXPECT_FALSE(renderer->LastFrame().FullRedraw) << "a small change redraws only its part";
        EXPECT_GT(renderer->LastFrame().RedrawnPixels, 0);
        EXPECT_LT(renderer->LastFrame().RedrawnPixels, ScreenPixels() / 2);
    }
}

// Plain copies and fills are drawn by our own rasterizer in bands on several threads, the rest by
// SDL in between: the picture must not depend on the number of threads, and must be SDL's to a step.
TEST_F(PartialRedrawTest, BandsOnAnyNumberOfThreadsDrawSdlsPicture) {
    // Draws the current scene once on a target of its own, so no picture is carried over between
    // settings. The second argument switches between the project's own rasterizer and SDL.
    auto draw = [&](int threads, bool direct) {
        auto drawn = SoftwareTarget::Create(target->Width(), target->Height());
        UiRenderer r(drawn->Renderer());
        r.SetDrawThreads(threads);
        r.SetDirectDrawing(direct);
        r.RenderFrame();
        return drawn;
    };
    // Largest difference of the first channels (R, G, B, A), and where.
    auto worst = [](const SoftwareTarget& a, const SoftwareTarget& b, int channels = 4) {
        int most = 0;
        std::string where;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const uint32_t p = a.PixelAt(x, y), q = b.PixelAt(x, y);
                // Channels count from red at 0, so a limit of 3 leaves alpha out of the
                // comparison.
                for (int c = 0; c < channels; ++c) {
                    const int d = std::abs(render_test::Channel(p, c) - render_test::Channel(q, c));
                    // The strict comparison keeps the first place at which the largest difference
                    // occurs.
                    if (d > most) {
                        most = d;
                        where = std::to_string(x) + "," + std::to_string(y) + " " + render_test::Hex(p) + " " + render_test::Hex(q);
                    }
                }
            }
        }
        return std::make_pair(most, where);
    };
    // The picture from one thread is the reference for the other thread counts and for SDL's
    // picture alike.
    const auto single = draw(1, true);
    for (int threads : {2, 3, 4}) {
        SCOPED_TRACE(threads);
        // No tolerance here, alpha included: splitting the work into bands must not change a
        // single pixel, not even where two bands meet.
        EXPECT_EQ(worst(*single, *draw(threads, true)).first, 0);
    }
    // Each call is within two steps of SDL's (SoftRasterTest); a few stacked blends may add one more.
    // SDL's blitter lets the alpha over an opaque picture slip a step at each blend: colours only.
    const auto sdl = draw(1, false);
    const auto [most, where] = worst(*single, *sdl, 3);
    EXPECT_LE(most, 3) << where;
}

TEST_F(PartialRedrawTest, WholeRedrawsWhenMuchOrTheBackgroundChanges) {
    ASSERT_TRUE(SameAsWholeFrame());
    // The backdrop under everything moves.
    GameObject& backdrop = *panel->GetGameObject().Parent()->GetChild(0);
    // A shift of 3 units is small, but the backdrop fills the screen, so the area touched is
    // nearly all of it.
    backdrop.GetComponent<RectTransform>()->SetAnchoredPosition({3, 0});
    ASSERT_TRUE(SameAsWholeFrame());
    EXPECT_TRUE(renderer->LastFrame().FullRedraw);
    // A new clear colour reaches every pixel the drawing leaves clear.
    backdrop.SetActive(false);
    // The panel starts 90 pixels from the left side, so with the backdrop hidden nothing covers
    // the corner at (2, 2) and the clear colour shows there.
    renderer->RenderFrame(Color(0.3f, 0, 0, 1));
    // Compared by hand, because SameAsWholeFrame draws with the default clear colour.
    auto fresh = SoftwareTarget::Create(target->Width(), target->Height());
    UiRenderer whole(fresh->Renderer());
    whole.RenderFrame(Color(0.3f, 0, 0, 1));
    EXPECT_TRUE(renderer->LastFrame().FullRedraw);
    EXPECT_EQ(target->PixelAt(2, 2), fresh->PixelAt(2, 2));
    // 0.3 * 255 is 76.5, which is rounded up to 77, or 4D in hexadecimal.
    EXPECT_EQ(render_test::Hex(target->PixelAt(2, 2)), "#4D0000FF");
    // Turned off, every frame is whole.
    renderer->SetPartialRedraw(false);
    ASSERT_TRUE(SameAsWholeFrame());
    // The first of these frames also goes back to the default clear colour, which is a reason for
    // a whole redraw in itself. The second changes nothing and would redraw no pixels in partial
    // mode, so it is the one that shows the switch at work.
    ASSERT_TRUE(SameAsWholeFrame());
    EXPECT_TRUE(renderer->LastFrame().FullRedraw);
}

// Many frames of small changes at once, anywhere (a fixed seed: the same frames every run).
TEST_F(PartialRedrawTest, AWalkOfRandomSmallChangesNeverLeavesAStalePixel) {
    std::mt19937 random(27);
    // Takes the remainder of the raw generator output, whose sequence the C++ standard fixes. The
    // standard distributions may give different numbers in different libraries.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Gives -15 to 15 in steps of 0.75, so pictures often land between whole pixels and their
    // edges blend into the neighbouring ones.
    auto offset = [&] { return static_cast<float>(pick(41) - 20) * 0.75f; };
    ASSERT_TRUE(SameAsWholeFrame());
    int partial = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // One to three changes fall on each frame. They may hit the same cell or one that is
        // hidden at the time, so some of them have no visible effect.
        for (int n = 1 + pick(3); n > 0; --n) {
            const int i = pick(static_cast<int>(cells.size()));
            // The range of pick matches the eight cases; a new case needs a larger number here to
            // be reached.
            switch (pick(8)) {
                case 0: labels[i]->SetText(std::to_string(random() % 100000)); break;
                case 1: icons[i]->GetRectTransform().SetAnchoredPosition({-300 + offset(), offset()}); break;
                // Alpha runs from 0.3 to 1.0, so a cell can be tinted but does not vanish this
                // way.
                case 2: cells[i]->SetColor(Color(1, 1, 1, 0.3f + 0.1f * pick(8))); break;
                // Hiding or showing a cell makes the layout group move the cells after it, so one
                // toggle can touch a large part of the list.
                case 3: cells[i]->GetGameObject().SetActive(!cells[i]->GetGameObject().ActiveSelf()); break;
                // Runs from 0 to 1 in steps of 0.05, so the empty and the full circle both occur.
                case 4: radial->SetFillAmount(0.05f * pick(21)); break;
                case 5: rotated->GetRectTransform().SetLocalEulerAngles({0, 0, static_cast<float>(pick(360))}); break;
                case 6: badge->GetRectTransform().SetAnchoredPosition({380 + offset(), 820 + offset()}); break;
                case 7: icons[i]->SetSprite(pick(2) ? otherSprite : iconSprite); break;
            }
        }
        ASSERT_TRUE(SameAsWholeFrame());
        // Whole redraws are allowed, since several changes together can touch much of the screen.
        // They are counted out so that the final check can require more than half of the 40 frames
        // to be partial.
        if (!renderer->LastFrame().FullRedraw) ++partial;
    }
    EXPECT_GT(partial, 20) << "most of these frames are partial redraws";
}

}  // namespace
