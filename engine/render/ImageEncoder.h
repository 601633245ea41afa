#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct TexturePixels;

enum class ImageFormat { Png, Jpeg };

// Encodes pixels as PNG or JPEG (quality 1..100, JPEG only). Empty bytes and
// error set when encoding fails.
std::vector<uint8_t> EncodeImage(const TexturePixels& pixels, ImageFormat format, int jpegQuality = 90,
                                 std::string* error = nullptr);
// Writes the encoded image to file (through a temporary file in the same
// folder, so a reader never sees half a picture). False with error on failure.
bool SaveImage(const TexturePixels& pixels, const std::filesystem::path& file, ImageFormat format, int jpegQuality = 90,
               std::string* error = nullptr);
// The format a file name asks for: ".jpg"/".jpeg" give JPEG, anything else PNG.
ImageFormat FormatForFile(const std::filesystem::path& file);

}  // namespace engine
