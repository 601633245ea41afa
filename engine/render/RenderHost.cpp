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
    return (x11 && *x11) || (wayland && *wayland);
}

RenderHost::RenderHost(RenderHostOptions options) : options_(std::move(options)) {
    if (options_.Headless || !DisplayAvailable()) return;
    std::string error;
    auto window = WindowTarget::Create(options_.Title, options_.WindowWidth, options_.WindowHeight, &error);
    if (!window) {
        Debug::LogWarning("RenderHost: no window (" + error + "); running headless");
        return;
    }
    renderer_ = std::make_unique<UiRenderer>(window->Renderer());
    Screen::SetSize(window->Width(), window->Height());
    window_ = std::move(window);
}

RenderHost::~RenderHost() {
    renderer_.reset();
    window_.reset();
}

void RenderHost::PumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ApplyWindowEvent(event);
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
            Application::SetPaused(false);
            break;
        default: break;
    }
}

void RenderHost::RenderFrame() {
    if (!window_) return;
    renderer_->RenderFrame();
    window_->Present();
}

bool RenderHost::Finish() {
    if (!options_.Screenshot) return true;
    const std::string& file = *options_.Screenshot;
    std::shared_ptr<TexturePixels> pixels;
    if (window_) {
        // The last frame as the window shows it; read back before it is presented.
        renderer_->RenderFrame();
        pixels = window_->Capture();
        window_->Present();
    }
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
