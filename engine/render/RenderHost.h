#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Texture;

namespace engine {

class RenderTarget;
class SoftwareTarget;
class UiRenderer;

struct RenderHostOptions {
    // No window even when a display is there.
    bool Headless = false;
    // A PNG (or JPEG, by extension) of the last frame is written here by Finish.
    std::optional<std::string> Screenshot;
    int WindowWidth = 540;
    int WindowHeight = 960;
    std::string Title = "Brambleholt";
};

// What the game draws on: a window when a display is there and the run is not
// headless, otherwise nothing until a screenshot is wanted, which is drawn on
// a software surface at the screen's size (1080 x 1920 unless set).
class RenderHost {
public:
    explicit RenderHost(RenderHostOptions options);
    ~RenderHost();
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    // X11 or Wayland is reachable through the environment.
    static bool DisplayAvailable();

    bool HasWindow() const { return window_ != nullptr; }

    // Window events: a resize resizes the screen, closing asks the game to
    // quit; every event also goes to the listener (input). Call once a frame.
    void PumpEvents();
    // What a window event means to the application: closing quits; focus
    // gained or lost is the application's focus; minimising pauses it and
    // restoring resumes it, as a phone does when the game goes to the background.
    static void ApplyWindowEvent(const SDL_Event& event);
    void SetEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
    // Draws the UI into the window and shows it (nothing headless).
    void RenderFrame();
    // Writes the screenshot when one was asked for; false (logged) when it could not be written.
    bool Finish();

private:
    // Draws the frame into the window's renderer, not yet presented.
    void Draw();
    // The picture kept at the window's size; false when the window is drawn on directly instead.
    bool EnsureCanvas();

    RenderHostOptions options_;
    std::unique_ptr<RenderTarget> window_;
    // A window's buffers do not keep the picture, so it is drawn on a surface of ours, redrawn
    // only where it changed, and shown through one texture.
    std::unique_ptr<SoftwareTarget> canvas_;
    SDL_Texture* shown_ = nullptr;
    bool direct_ = false;  // no canvas could be made: drawn whole on the window each frame
    std::unique_ptr<UiRenderer> renderer_;
    std::function<void(const SDL_Event&)> listener_;
};

}  // namespace engine
