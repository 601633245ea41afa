#pragma once

#include "engine/ui/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The output surface as the game sees it, in pixels. The app or renderer sets
// it (window resize, software surface); tests set it directly.
class Screen {
public:
    static int Width();
    static int Height();
    // Also resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    // Pixels, origin bottom-left.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static float Dpi();
    static void SetDpi(float dpi);
    // Portrait when taller than wide, unless set.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Back to 1080 x 1920, full safe area, 160 dpi.
    static void Reset();
};

}  // namespace engine
