/*
 * Captures the screen as packed RGB bytes and encodes such bytes as PNG or JPEG. CaptureRgb and
 * Encode share one layout, three bytes a pixel, row by row without padding, so a captured buffer
 * can go straight to an encoder with the same width and height. Failure shows as false or as an
 * empty result.
 */
#include "framework/services/EngineScreenCapture.h"

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/Screen.h"

namespace Services {

namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgb, int width, int height, engine::ImageFormat format) {
    // The sign checks come first because a negative size would turn huge in the cast, which itself
    // keeps the product from overflowing int. A 1920 by 1080 picture needs 6,220,800 bytes; a
    // shorter buffer gives an empty result.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3) return {};
    auto pixels = engine::TexturePixels::Create(width, height);
    if (!pixels) return {};
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            // Red takes the top byte and an opaque alpha the lowest, so the bytes 0x10, 0x20, 0x30
            // become 0x102030FF.
            uint32_t rgba = (uint32_t{rgb[at]} << 24) | (uint32_t{rgb[at + 1]} << 16) | (uint32_t{rgb[at + 2]} << 8) | 0xFFu;
            pixels->SetPixel(x, y, rgba);
        }
    }
    std::string error;
    auto bytes = engine::EncodeImage(*pixels, format, 90, &error);
    if (bytes.empty()) engine::Debug::LogError("[Screenshot] cannot encode the picture: " + error);
    return bytes;
}

}  // namespace

int EngineScreenCapture::ScreenWidth() const { return engine::Screen::Width(); }

int EngineScreenCapture::ScreenHeight() const { return engine::Screen::Height(); }

bool EngineScreenCapture::CaptureRgb(int width, int height, std::vector<uint8_t>& pixels) {
    auto captured = engine::ScreenCapture::Capture(width, height);
    // The loops below read by the requested size, so a capture of any other size is refused and
    // pixels is left untouched.
    if (!captured || captured->Width() != width || captured->Height() != height) return false;
    pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            uint32_t rgba = captured->GetPixel(x, y);
            // The cast keeps the low eight bits, so each shift picks out one channel; alpha is
            // dropped.
            pixels[at] = static_cast<uint8_t>(rgba >> 24);
            pixels[at + 1] = static_cast<uint8_t>(rgba >> 16);
            pixels[at + 2] = static_cast<uint8_t>(rgba >> 8);
        }
    }
    return true;
}

std::vector<uint8_t> EngineScreenCapture::EncodePng(const std::vector<uint8_t>& rgb, int width, int height) {
    return Encode(rgb, width, height, engine::ImageFormat::Png);
}

std::vector<uint8_t> EngineScreenCapture::EncodeJpg(const std::vector<uint8_t>& rgb, int width, int height) {
    return Encode(rgb, width, height, engine::ImageFormat::Jpeg);
}

}  // namespace Services
