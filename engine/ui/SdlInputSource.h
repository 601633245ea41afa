#pragma once

#include <vector>

#include "engine/ui/EventSystem.h"

union SDL_Event;

namespace engine {

// Window input for the event system: hand it every SDL event (the render
// host's event listener) and add it as a source; the events are dispatched at
// the start of the next frame's input. Mouse and fingers drive pointer 0 alike
// (a finger's mouse echo is dropped); the wheel scrolls; Escape and the
// device's back key are the back key; typed text goes to the focused field.
class SdlInputSource final : public IInputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;

    void Feed(const SDL_Event& event);
    void Poll(EventSystem& events) override;

    // Screen units (pixels, y up) of a window position in window coordinates.
    static Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight);
    // Pixels of wheel travel per notch.
    static constexpr float WheelStep = 20;

private:
    struct Queued;
    std::vector<Queued> queue_;
};

}  // namespace engine
