/*
 * Makes and edits pictures held in SDL surfaces. Load and Decode let SDL_image read a file or a
 * block of bytes, Create makes a new surface, and all three pass the result to Adopt, which lets
 * only RGBA32 surfaces into an object. GetPixel and SetPixel rest on that format when they step
 * four bytes for a pixel.
 */
#include "engine/render/TexturePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/ui/Sprite.h"

namespace engine {
namespace {

// Atomic, so objects made on different threads still get different ids.
std::atomic<uint64_t> nextId{1};

// The static's initializer runs once, even when several threads call this at the same time.
void EnsureImage() {
    static const bool started = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)started;
}

}  // namespace

TexturePixels::TexturePixels() : Id(nextId.fetch_add(1)) {}

TexturePixels::~TexturePixels() {
    if (Surface) SDL_FreeSurface(Surface);
}

std::shared_ptr<TexturePixels> TexturePixels::Adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The original is freed whether or not the conversion worked, so a caller never frees what
        // it handed over.
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    auto pixels = std::make_shared<TexturePixels>();
    pixels->Surface = rgba;
    return pixels;
}

std::shared_ptr<TexturePixels> TexturePixels::Create(int width, int height) {
    return Adopt(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32));
}

std::shared_ptr<TexturePixels> TexturePixels::Load(const std::filesystem::path& file, std::string* error) {
    EnsureImage();
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    return Adopt(loaded);
}

std::shared_ptr<TexturePixels> TexturePixels::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
    EnsureImage();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL_image close rw, on failure too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    return Adopt(loaded);
}

int TexturePixels::Width() const { return Surface ? Surface->w : 0; }
int TexturePixels::Height() const { return Surface ? Surface->h : 0; }

uint32_t TexturePixels::GetPixel(int x, int y) const {
    if (!Surface || x < 0 || y < 0 || x >= Surface->w || y >= Surface->h) return 0;
    // Rows lie pitch bytes apart, which can be more than w * 4.
    const auto* p = static_cast<const uint8_t*>(Surface->pixels) + y * Surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void TexturePixels::SetPixel(int x, int y, uint32_t rgba) {
    if (!Surface || x < 0 || y < 0 || x >= Surface->w || y >= Surface->h) return;
    auto* p = static_cast<uint8_t*>(Surface->pixels) + y * Surface->pitch + x * 4;
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
    // Counts each pixel written: filling a new 10 by 10 picture takes Version from 1 to 101.
    ++Version;
}

std::shared_ptr<Texture2D> MakeTexture(std::shared_ptr<TexturePixels> pixels, std::string name, std::string path) {
    auto texture = std::make_shared<Texture2D>();
    texture->Name = std::move(name);
    texture->Path = std::move(path);
    if (pixels) {
        texture->Width = pixels->Width();
        texture->Height = pixels->Height();
    }
    texture->Pixels = std::move(pixels);
    return texture;
}

}  // namespace engine
