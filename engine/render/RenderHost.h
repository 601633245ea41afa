#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace engine {

class RenderTarget;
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
    RenderHostOptions options_;
    std::unique_ptr<RenderTarget> window_;
    std::unique_ptr<UiRenderer> renderer_;
    std::function<void(const SDL_Event&)> listener_;
};

}  // namespace engine
