#pragma once

namespace View {

// The white full-screen canvas that covers the first frames of a new game.
class IWhiteOutCanvas {
public:
    virtual ~IWhiteOutCanvas() = default;
    // Lowers the canvas's alpha each frame and destroys the canvas at 0.
    virtual void StartFading() = 0;
    // Destroys the canvas at once; errors are ignored.
    virtual void CloseFading() = 0;
};

}  // namespace View
