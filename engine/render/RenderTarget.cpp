/*
 * Provides two places to draw frames, a surface in memory and a desktop window, each with its own
 * SDL renderer and a way to read the pixels back. A map guarded by a mutex ties each software
 * renderer to its surface for the target's lifetime, so the surface can be found from the renderer
 * alone. Creation gives a complete target or null; a partly built one is cleaned up by its
 * destructor, which therefore checks each handle.
 */
#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include <mutex>
#include <unordered_map>

#include "engine/render/TexturePixels.h"

namespace engine {
namespace {

std::mutex surfacesMutex;
// Callers hold surfacesMutex for as long as they use the returned map.
std::unordered_map<SDL_Renderer*, SDL_Surface*>& Surfaces() {
    static std::unordered_map<SDL_Renderer*, SDL_Surface*> surfaces;
    return surfaces;
}

}  // namespace

SDL_Surface* SoftwareTarget::SurfaceOf(SDL_Renderer* renderer) {
    // The lock covers only the lookup; the returned surface lasts no longer than its target.
    std::lock_guard lock(surfacesMutex);
    auto it = Surfaces().find(renderer);
    return it == Surfaces().end() ? nullptr : it->second;
}

std::unique_ptr<SoftwareTarget> SoftwareTarget::Create(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "a surface needs a size above zero";
        return nullptr;
    }
    auto target = std::make_unique<SoftwareTarget>(SoftwareTarget::Key{});
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target->surface_) target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
    // renderer_ is also null when the surface failed, so one check covers both steps.
    if (!target->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::lock_guard lock(surfacesMutex);
    Surfaces()[target->renderer_] = target->surface_;
    return target;
}

SoftwareTarget::~SoftwareTarget() {
    if (renderer_) {
        // The entry goes before the renderer is destroyed: a new renderer could get the freed
        // address, and a late erase would then remove its entry.
        std::lock_guard lock(surfacesMutex);
        Surfaces().erase(renderer_);
    }
    // The renderer draws on the surface, so it is destroyed first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SoftwareTarget::Width() const { return surface_ ? surface_->w : 0; }
int SoftwareTarget::Height() const { return surface_ ? surface_->h : 0; }

std::shared_ptr<TexturePixels> SoftwareTarget::Capture() {
    if (!surface_) return nullptr;
    // The format is unchanged, but the conversion makes a copy, so later drawing does not alter
    // the capture.
    return TexturePixels::Adopt(SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0));
}

uint32_t SoftwareTarget::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are pitch bytes apart, which may be more than width * 4. RGBA32 stores bytes in R, G,
    // B, A order on any machine, so bytes 255, 128, 0, 255 give 0xFF8000FF.
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::unique_ptr<WindowTarget> WindowTarget::Create(const std::string& title, int width, int height, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto target = std::make_unique<WindowTarget>(WindowTarget::Key{});
    target->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE);
    if (!target->window_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // No GPU (a bare X server): the software renderer still draws into the window.
    if (!target->renderer_) target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!target->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return target;
}

WindowTarget::~WindowTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int WindowTarget::Width() const {
    int w = 0, h = 0;
    // Measured in the renderer's output pixels, which on a high-DPI display can differ from the
    // window's size; 0 without a renderer.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int WindowTarget::Height() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::shared_ptr<TexturePixels> WindowTarget::Capture() {
    auto pixels = TexturePixels::Create(Width(), Height());
    if (!pixels) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->Surface->pixels, pixels->Surface->pitch) != 0)
        return nullptr;
    return pixels;
}

// With vsync this can wait for the display. The back buffer's contents are undefined afterwards,
// so the next frame has to cover the whole window.
void WindowTarget::Present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
