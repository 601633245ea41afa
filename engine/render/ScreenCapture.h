#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageEncoder.h"

namespace engine {

struct TexturePixels;

// The game's own screenshots: the UI as it stands now, drawn at the screen's
// size into a picture in memory (the same in a window and headless).
class ScreenCapture {
public:
    // Null (logged) when nothing can be drawn.
    static std::shared_ptr<TexturePixels> Capture();
    static std::shared_ptr<TexturePixels> Capture(int width, int height);
    // Encoded bytes of a fresh capture; empty on failure.
    static std::vector<uint8_t> CaptureEncoded(ImageFormat format, int jpegQuality = 90);
    // Writes a capture to file, replacing an older one; false (logged) on failure.
    static bool CaptureToFile(const std::filesystem::path& file, ImageFormat format, int jpegQuality = 90);
};

}  // namespace engine
