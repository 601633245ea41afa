#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// RGBA32 pixels (bytes R, G, B, A in memory order), not owned; Pitch in bytes, a multiple of 4.
struct SoftPixels {
    uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Pitch = 0;
};

// How a copy or fill meets the pixels under it: colour and alpha modulation, blended or not.
struct SoftPaint {
    uint8_t R = 255, G = 255, B = 255, A = 255;
    bool Blend = false;
};

// Pixel box x0, y0, x1, y1 (x1, y1 excluded).
struct SoftBox {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// For each row of image, the columns [first, end) outside which every pixel is clear (first == end:
// the row is clear): 2 * Height values. Blended copies read nothing outside them.
std::vector<int> SoftRowSpans(const SoftPixels& image);

// Copies the w x h pixels of image at (sx, sy) onto target at (dx, dy), only inside clip and the
// target; flip as SDL_RendererFlip (1 horizontal, 2 vertical). The source rect must lie in image.
// The arithmetic is SDL's software blitters' (modulate, then blend with premultiplied source),
// so the picture matches the one SDL's renderer makes to within a step per channel.
// spans, when given, are image's SoftRowSpans.
void SoftCopy(const SoftPixels& target, const SoftPixels& image, int sx, int sy, int dx, int dy, int w, int h, int flip,
              SoftPaint paint, SoftBox clip, const int* spans = nullptr);
// Fills the rect (dx, dy, w, h) with the paint's colour, inside clip and the target.
void SoftFill(const SoftPixels& target, int dx, int dy, int w, int h, SoftPaint paint, SoftBox clip);

}  // namespace engine
