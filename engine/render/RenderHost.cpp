/*
 * Runs the game's window: makes it when a display is available, passes its events to the
 * application and a listener, draws the UI and writes the final screenshot. A frame is normally
 * drawn on a software canvas, uploaded to a texture and copied to the window; once making the
 * canvas or texture fails, frames go straight to the window. Without a window, pumping events and
 * rendering do nothing.
 */
#include "engine/render/RenderHost.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"

namespace engine {

bool RenderHost::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

RenderHost::RenderHost(RenderHostOptions options) : options_(std::move(options)) {
    // Returning early leaves window_ null, which is what the other methods check for a headless
    // run.
    if (options_.Headless || !DisplayAvailable()) return;
    std::string error;
    auto window = WindowTarget::Create(options_.Title, options_.WindowWidth, options_.WindowHeight, &error);
    if (!window) {
        Debug::LogWarning("RenderHost: no window (" + error + "); running headless");
        return;
    }
    // Takes the renderer's real output size, which can differ from the size asked for.
    Screen::SetSize(window->Width(), window->Height());
    window_ = std::move(window);
}

RenderHost::~RenderHost() {
    // The order matters: renderer_ draws through the canvas's or window's SDL renderer, so it goes
    // first, and shown_ belongs to the window's renderer, so it must be destroyed while that still
    // exists.
    renderer_.reset();
    canvas_.reset();
    if (shown_) SDL_DestroyTexture(shown_);
    window_.reset();
}

bool RenderHost::EnsureCanvas() {
    const int w = window_->Width(), h = window_->Height();
    // Once set, direct_ stays set, so later frames do not try the canvas again.
    if (direct_) {
        if (!renderer_) renderer_ = std::make_unique<UiRenderer>(window_->Renderer());
        return false;
    }
    if (canvas_ && renderer_ && canvas_->Width() == w && canvas_->Height() == h) return true;
    // A new size starts a new picture; the textures drawn on the old one go with it.
    renderer_.reset();
    canvas_.reset();
    if (shown_) SDL_DestroyTexture(shown_);
    shown_ = nullptr;
    std::string error;
    if (w > 0 && h > 0) {
        canvas_ = SoftwareTarget::Create(w, h, &error);
        shown_ = SDL_CreateTexture(window_->Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!shown_) error = SDL_GetError();
    }
    if (!canvas_ || !shown_) {
        Debug::LogWarning("RenderHost: drawing on the window directly (" + error + ")");
        // The canvas and the texture are useful only together, so whichever one was made is
        // dropped.
        canvas_.reset();
        if (shown_) SDL_DestroyTexture(shown_);
        shown_ = nullptr;
        direct_ = true;
        renderer_ = std::make_unique<UiRenderer>(window_->Renderer());
        return false;
    }
    // The picture replaces what the window held, so its alpha must not blend with old buffer
    // contents.
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    renderer_ = std::make_unique<UiRenderer>(canvas_->Renderer());
    return true;
}

void RenderHost::Draw() {
    if (!EnsureCanvas()) {
        renderer_->RenderFrame();
        return;
    }
    renderer_->RenderFrame();
    SDL_Surface* surface = canvas_->Surface();
    // An unchanged picture is in the texture already.
    if (renderer_->LastFrame().RedrawnPixels > 0) SDL_UpdateTexture(shown_, nullptr, surface->pixels, surface->pitch);
    SDL_Renderer* shown = window_->Renderer();
    // A clip left on the window's renderer would cut the copied picture.
    SDL_RenderSetClipRect(shown, nullptr);
    SDL_RenderCopy(shown, shown_, nullptr, nullptr);
}

void RenderHost::PumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ApplyWindowEvent(event);
        // SIZE_CHANGED comes for resizes by the user and by code alike. The screen is updated
        // before the listener runs, so the listener sees the new size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Screen::SetSize(window_->Width(), window_->Height());
        if (listener_) listener_(event);
    }
}

void RenderHost::ApplyWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        Application::Quit();
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Application::SetFocused(false);
            Application::SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Lifts only the pause; focus comes back with its own FOCUS_GAINED event.
            Application::SetPaused(false);
            break;
        default: break;
    }
}

void RenderHost::RenderFrame() {
    if (!window_) return;
    Draw();
    window_->Present();
}

bool RenderHost::Finish() {
    if (!options_.Screenshot) return true;
    const std::string& file = *options_.Screenshot;
    std::shared_ptr<TexturePixels> pixels;
    if (window_) {
        // The last frame as the window shows it; read back before it is presented.
        Draw();
        pixels = window_->Capture();
        window_->Present();
    }
    // Reached in a headless run and also when reading the window back failed.
    if (!pixels) pixels = ScreenCapture::Capture();
    if (!pixels) return false;
    std::string error;
    if (!SaveImage(*pixels, file, FormatForFile(file), 90, &error)) {
        Debug::LogError("RenderHost: cannot write the screenshot: " + error);
        return false;
    }
    Debug::Log("Wrote screenshot " + file + " (" + std::to_string(pixels->Width()) + "x" + std::to_string(pixels->Height()) + ")");
    return true;
}

}  // namespace engine
