#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/SdlInputSource.h"

namespace engine {

class RenderHost;

// The window's mouse, touch, keyboard and text input for the event system.
// Each poll pumps the window's events (so resizes and closing are handled too)
// and hands them to the SDL translation, which dispatches them at once.
class WindowInputSource final : public IInputSource {
public:
    // host must outlive this.
    explicit WindowInputSource(RenderHost& host);
    ~WindowInputSource() override;
    void Poll(EventSystem& events) override;

private:
    RenderHost& host_;
    SdlInputSource translation_;
};

}  // namespace engine
