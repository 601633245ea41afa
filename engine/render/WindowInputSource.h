#pragma once

#include "engine/ui/EventSystem.h"

union SDL_Event;

namespace engine {

class RenderHost;

// The window's mouse, keyboard and text input for the event system. Each poll
// pumps the window's events (so resizes and closing are handled too) and
// turns them into pointer, key and text calls in screen pixels, y up. Touch
// arrives as the mouse, which SDL synthesises from it.
class WindowInputSource final : public IInputSource {
public:
    // host must outlive this.
    explicit WindowInputSource(RenderHost& host);
    ~WindowInputSource() override;
    void Poll(EventSystem& events) override;

    // One event as the event system should see it (public for tests).
    static void Translate(const SDL_Event& event, EventSystem& events, int windowWidth, int windowHeight);

private:
    RenderHost& host_;
};

}  // namespace engine
