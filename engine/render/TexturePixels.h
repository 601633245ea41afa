#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture2D;

// Pixels of a texture on the CPU: an RGBA32 SDL surface (bytes R, G, B, A in
// memory order) with an id the renderer keys its GPU copies by. Bump Version
// after writing the pixels so drawn copies are refreshed.
struct TexturePixels {
    TexturePixels();
    ~TexturePixels();
    TexturePixels(const TexturePixels&) = delete;
    TexturePixels& operator=(const TexturePixels&) = delete;

    // Takes ownership of surface (any format; converted to RGBA32). Null for a null or unconvertible surface.
    static std::shared_ptr<TexturePixels> Adopt(SDL_Surface* surface);
    static std::shared_ptr<TexturePixels> Create(int width, int height);
    // A PNG, JPEG or other image SDL_image reads; null (and error set) when it cannot be read.
    static std::shared_ptr<TexturePixels> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<TexturePixels> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

    int Width() const;
    int Height() const;
    // 0xRRGGBBAA of one pixel (0 outside).
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgba);

    SDL_Surface* Surface = nullptr;
    const uint64_t Id;
    uint64_t Version = 1;
};

// A texture in memory with these pixels (Name/Path as given).
std::shared_ptr<Texture2D> MakeTexture(std::shared_ptr<TexturePixels> pixels, std::string name, std::string path = {});

}  // namespace engine
