/*
 * Holds one shared set of screen values behind static accessors, created on first use. SetSize
 * overwrites the safe area, so a custom area has to be set after the size.
 */
#include "engine/ui/Screen.h"

#include <optional>

namespace engine {

namespace {
struct ScreenState {
    int Width = 1080;
    int Height = 1920;
    Rect SafeArea{0, 0, 1080, 1920};
    float Dpi = 160;
    std::optional<ScreenOrientation> Orientation;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().Width; }
int Screen::Height() { return State().Height; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Sizes below 1 become 1, so width and height stay positive.
    s.Width = width < 1 ? 1 : width;
    s.Height = height < 1 ? 1 : height;
    s.SafeArea = Rect(0, 0, float(s.Width), float(s.Height));
}

Rect Screen::SafeArea() { return State().SafeArea; }
void Screen::SetSafeArea(Rect area) { State().SafeArea = area; }
float Screen::Dpi() { return State().Dpi; }
void Screen::SetDpi(float dpi) { State().Dpi = dpi; }

ScreenOrientation Screen::Orientation() {
    const ScreenState& s = State();
    // An orientation once set wins over the shape, even after a resize, until Reset. A square
    // screen counts as portrait.
    if (s.Orientation) return *s.Orientation;
    return s.Height >= s.Width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetOrientation(ScreenOrientation orientation) { State().Orientation = orientation; }

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
