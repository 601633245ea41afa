#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/RenderHost.h"

using namespace engine;

namespace {

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The desktop window drives the same focus and pause a phone would, so the
// save on focus loss and the session's pause handling run on the desktop too.
TEST(WindowEvents, FocusMinimiseRestoreAndCloseReachTheApplication) {
    Application::ResetForTests();
    std::vector<std::string> heard;
    const auto focus = Application::AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    const auto pause = Application::AddPauseListener([&](bool p) { heard.push_back(p ? "pause" : "resume"); });

    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED})
        RenderHost::ApplyWindowEvent(WindowEvent(what));
    EXPECT_THAT(heard, ::testing::ElementsAre("blur", "focus", "blur", "pause", "resume", "focus"));
    EXPECT_FALSE(Application::QuitRequested());

    SDL_Event close{};
    close.type = SDL_QUIT;
    RenderHost::ApplyWindowEvent(close);
    EXPECT_TRUE(Application::QuitRequested());

    Application::RemoveListener(focus);
    Application::RemoveListener(pause);
    Application::ResetForTests();
}

}  // namespace
