#pragma once

namespace Services {

class ITutorialStep;

class ITutorialOverlay {
public:
    virtual ~ITutorialOverlay() = default;
    // Shows the step's text and highlight.
    virtual void SetToTutorialStep(const ITutorialStep& step) = 0;
};

// One full-screen overlay at a time.
class IOverlayControl {
public:
    virtual ~IOverlayControl() = default;
    // Destroys the previous overlay and shows a new tutorial overlay; the
    // overlay stays valid until the next Show or Hide. Null when none could be made.
    virtual ITutorialOverlay* ShowTutorialOverlay() = 0;
    // Hides the current overlay; nothing when there is none.
    virtual void HideOverlay() = 0;
};

}  // namespace Services
