/*
 * Feeds the host's SDL events to the translation through a listener that captures this, so the
 * destructor must clear it before the object goes.
 */
#include "engine/render/WindowInputSource.h"

#include "engine/render/RenderHost.h"

namespace engine {

WindowInputSource::WindowInputSource(RenderHost& host) : host_(host) {
    host_.SetEventListener([this](const SDL_Event& event) { translation_.Feed(event); });
}

WindowInputSource::~WindowInputSource() { host_.SetEventListener(nullptr); }

void WindowInputSource::Poll(EventSystem& events) {
    host_.PumpEvents();
    translation_.Poll(events);
}

}  // namespace engine
