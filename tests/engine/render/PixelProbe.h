/*
 * Lets pixel tests compare colours packed as 0xRRGGBBAA within a tolerance, read a surface at
 * world coordinates and build single-colour sprites without image files.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/Sprite.h"

namespace render_test {

// Index 0 is red and 3 is alpha: index 1 of 0xFF8000FF shifts by 16 and gives 0x80.
inline int Channel(uint32_t rgba, int index) { return static_cast<int>((rgba >> (24 - 8 * index)) & 0xFF); }

// Each channel is judged by itself, alpha included, so one channel off by 4 fails at the default
// tolerance.
inline bool Near(uint32_t got, uint32_t want, int tolerance = 3) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(Channel(got, i) - Channel(want, i)) > tolerance) return false;
    return true;
}

inline std::string Hex(uint32_t rgba) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%08X", rgba);
    return buffer;
}

// Pixel of a world point (y up) on the surface (y down).
inline uint32_t At(const engine::SoftwareTarget& t, float x, float y) {
    // World y 0 is the bottom row, Height() - 1; fractions are dropped, so 10.9 reads pixel 10.
    return t.PixelAt(static_cast<int>(x), t.Height() - 1 - static_cast<int>(y));
}

// A sprite of one colour, made in code.
inline std::shared_ptr<engine::Sprite> SolidSprite(uint32_t rgba, int size = 4, const std::string& name = "solid") {
    auto pixels = engine::TexturePixels::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels->SetPixel(x, y, rgba);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->Name = name;
    sprite->Texture = engine::MakeTexture(pixels, name);
    sprite->TextureRect = engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size));
    return sprite;
}

}  // namespace render_test
