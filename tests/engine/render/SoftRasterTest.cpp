// The renderer copies and fills on its own surface without SDL; its pixels must
// be the ones SDL's software renderer makes for the same call, to a step.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/TexturePixels.h"

using namespace engine;

namespace {

// Both surfaces have this size. The 40 x 30 source placed at (10, 8) ends at (50, 38) and fits
// whole, while one placed at (40, 30) runs past both far edges.
constexpr int W = 64, H = 48;

// Opaque middle, a clear band, soft edges: every branch of the blend shows.
std::shared_ptr<TexturePixels> Source() {
    auto pixels = TexturePixels::Create(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint32_t alpha = 255;
            // Columns 0 to 5 ramp through alpha 0, 50, 100, 150, 200 and 250, so the first column
            // is fully clear.
            if (x < 6) alpha = static_cast<uint32_t>(x) * 50;
            if (x >= 34) alpha = 128 + static_cast<uint32_t>(y);
            // This test comes last so that it overrides both edges: column 39 and rows 12 and 13
            // are clear whatever was chosen above.
            if (x == 39 || (y >= 12 && y < 14)) alpha = 0;
            // Clear pixels keep their colour too, which an unblended copy writes out and a blended
            // one must not let through.
            const uint32_t r = (x * 37 + 11) & 0xFF, g = (y * 29 + 3) & 0xFF, b = ((x ^ y) * 13) & 0xFF;
            // Packed with red in the top byte and alpha in the lowest.
            pixels->SetPixel(x, y, (r << 24) | (g << 16) | (b << 8) | alpha);
        }
    }
    return pixels;
}

void PaintBackground(SDL_Surface* surface) {
    for (int y = 0; y < H; ++y) {
        // Rows are stepped by pitch, not by W * 4, since a surface may pad its rows.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < W; ++x) {
            // Red changes with each column and green with each row, so a copy that lands one pixel
            // off shows up. The largest values are 252 and 235, so no byte wraps.
            row[x * 4 + 0] = static_cast<uint8_t>(x * 4);
            row[x * 4 + 1] = static_cast<uint8_t>(y * 5);
            row[x * 4 + 2] = static_cast<uint8_t>(200 - x);
            row[x * 4 + 3] = 255;
        }
    }
}

// The view borrows the surface's pixels and must not be used after the surface is freed.
SoftPixels ViewOf(SDL_Surface* s) { return {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch}; }

// One draw call, described once and made through both SDL and the engine's own raster functions.
// R, G, B and A are the colour of a fill, but the tint and fade of a copy, where 255 leaves the
// source unchanged.
struct Case {
    std::string Name;
    bool Fill;
    bool Blend;
    uint8_t R, G, B, A;
    // Holds SDL_RendererFlip bits: 1 mirrors across, 2 mirrors down, 3 does both.
    int Flip;
    SDL_Rect Src;
    SDL_Rect Dst;  // w, h ignored for copies (they are 1:1)
    bool Clipped;
    SDL_Rect Clip;
};

class SoftRasterTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftRasterTest, MatchesSdlSoftwareRenderer) {
    const Case& c = GetParam();
    auto sdl = SoftwareTarget::Create(W, H);
    ASSERT_TRUE(sdl);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(ours);
    // Both surfaces must start from the same pixels, since blending mixes the source with what is
    // already there.
    PaintBackground(sdl->Surface());
    PaintBackground(ours);
    auto source = Source();

    SDL_Renderer* r = sdl->Renderer();
    // A null rectangle turns SDL's clipping off.
    SDL_RenderSetClipRect(r, c.Clipped ? &c.Clip : nullptr);
    const SDL_BlendMode mode = c.Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SoftBox clip{0, 0, W, H};
    // SoftBox holds edges where SDL_Rect holds a size, so a clip of {12, 9, 20, 15} becomes {12,
    // 9, 32, 24}.
    if (c.Clipped) clip = {c.Clip.x, c.Clip.y, c.Clip.x + c.Clip.w, c.Clip.y + c.Clip.h};
    const SoftPaint paint{c.R, c.G, c.B, c.A, c.Blend};
    if (c.Fill) {
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_SetRenderDrawColor(r, c.R, c.G, c.B, c.A);
        SDL_RenderFillRect(r, &c.Dst);
        SoftFill(ViewOf(ours), c.Dst.x, c.Dst.y, c.Dst.w, c.Dst.h, paint, clip);
    } else {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(r, source->Surface);
        ASSERT_TRUE(texture);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, c.R, c.G, c.B);
        SDL_SetTextureAlphaMod(texture, c.A);
        // The size comes from the source rectangle, so SDL never scales; SoftCopy is given the
        // same width and height.
        const SDL_Rect dst{c.Dst.x, c.Dst.y, c.Src.w, c.Src.h};
        if (c.Flip)
            SDL_RenderCopyEx(r, texture, &c.Src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.Flip));
        else
            SDL_RenderCopy(r, texture, &c.Src, &dst);
        SDL_DestroyTexture(texture);
        // With the source's clear margins, as the renderer passes them (a clear row, a clear first column).
        const std::vector<int> spans = SoftRowSpans(ViewOf(source->Surface));
        SoftCopy(ViewOf(ours), ViewOf(source->Surface), c.Src.x, c.Src.y, dst.x, dst.y, dst.w, dst.h, c.Flip, paint, clip,
                 spans.data());
    }
    // SDL may queue draw calls, so they have to be flushed before the surface's bytes are read
    // directly below.
    SDL_RenderFlush(r);

    int worst = 0, worstX = 0, worstY = 0, worstChannel = 0, changed = 0;
    for (int y = 0; y < H; ++y) {
        const auto* a = static_cast<const uint8_t*>(sdl->Surface()->pixels) + y * sdl->Surface()->pitch;
        const auto* b = static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch;
        for (int i = 0; i < W * 4; ++i) {
            const int d = std::abs(a[i] - b[i]);
            // i counts bytes, four to a pixel: i = 41 is column 10, channel 1, which is green. The
            // strict comparison keeps the first of several equal differences for the failure
            // message.
            if (d > worst) worst = d, worstX = i / 4, worstY = y, worstChannel = i % 4;
        }
    }
    // The call must have drawn something, or the comparison proves nothing.
    SDL_Surface* before = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    PaintBackground(before);
    // Counts the rows that differ from a fresh background. Just W * 4 bytes are compared, because
    // padding after them holds no pixels.
    for (int y = 0; y < H; ++y)
        changed += std::memcmp(static_cast<uint8_t*>(before->pixels) + y * before->pitch,
                               static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, W * 4) != 0;
    SDL_FreeSurface(before);
    SDL_FreeSurface(ours);
    EXPECT_GT(changed, 0);
    // Each byte may be off by up to two, which leaves room for the two blends to round
    // differently.
    EXPECT_LE(worst, 2) << "at " << worstX << "," << worstY << " channel " << worstChannel;
}

// Must match the size that Source() creates.
const SDL_Rect whole{0, 0, 40, 30};

// Each case isolates one branch or edge. In ClipOffScreen, for example, the copy reaches (70, 50)
// and the clip (90, 80), so just the 14 x 8 pixels from (50, 40) to the surface's corner may
// change. OffTopLeft keeps the 25 x 19 pixels that remain on the surface. The names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, SoftRasterTest,
    ::testing::Values(
        Case{"OpaqueCopy", false, false, 255, 255, 255, 255, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"Blended", false, true, 255, 255, 255, 255, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"BlendedTinted", false, true, 200, 100, 50, 255, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"BlendedFaded", false, true, 255, 255, 255, 128, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"BlendedTintedFaded", false, true, 90, 180, 255, 77, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"CopiedTintedFaded", false, false, 128, 200, 255, 100, 0, whole, {10, 8, 0, 0}, false, {}},
        Case{"PartOfSource", false, true, 255, 255, 255, 255, 0, {3, 10, 20, 9}, {30, 30, 0, 0}, false, {}},
        Case{"MirroredAcross", false, true, 255, 255, 255, 255, 1, whole, {10, 8, 0, 0}, false, {}},
        Case{"MirroredDownTinted", false, false, 200, 255, 120, 255, 2, whole, {10, 8, 0, 0}, false, {}},
        Case{"MirroredBothClipped", false, true, 255, 255, 255, 200, 3, {2, 1, 35, 27}, {5, 5, 0, 0}, true,
             {12, 9, 20, 15}},
        Case{"OffTopLeft", false, true, 255, 255, 255, 255, 0, whole, {-15, -11, 0, 0}, false, {}},
        Case{"OffBottomRightMirrored", false, true, 255, 220, 255, 255, 1, whole, {40, 30, 0, 0}, false, {}},
        Case{"Clipped", false, true, 255, 255, 255, 255, 0, whole, {10, 8, 0, 0}, true, {14, 3, 17, 40}},
        Case{"ClipOffScreen", false, false, 255, 255, 255, 255, 0, whole, {30, 20, 0, 0}, true, {50, 40, 40, 40}},
        Case{"FillOpaque", true, false, 30, 60, 90, 255, 0, {}, {5, 6, 30, 20}, false, {}},
        Case{"FillCopiedClear", true, false, 30, 60, 90, 40, 0, {}, {5, 6, 30, 20}, false, {}},
        Case{"FillBlended", true, true, 250, 120, 10, 100, 0, {}, {-5, 6, 40, 60}, false, {}},
        Case{"FillBlendedClipped", true, true, 0, 0, 0, 180, 0, {}, {5, 6, 50, 30}, true, {20, 0, 30, 20}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
