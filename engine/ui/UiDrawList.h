#pragma once

#include <vector>

#include "engine/ui/Math.h"

namespace engine {

class Graphic;
class Canvas;

// One graphic ready to draw (see the contract in Graphic.h).
struct UiDrawItem {
    const Graphic* Source = nullptr;
    // World space: bottom-left, top-left, top-right, bottom-right.
    Vector3 Corners[4];
    // The graphic's colour with the canvas groups' alpha multiplied in.
    Color Tint;
    bool Clipped = false;
    // Screen space (pixels, y up); only meaningful when Clipped.
    Rect ClipRect;
    int SortingOrder = 0;
};

class UiDrawList {
public:
    // Runs pending layout, then appends every visible graphic of every active canvas in draw order.
    static void Collect(std::vector<UiDrawItem>& out);
    // The same for one canvas's tree only.
    static void CollectCanvas(Canvas& canvas, std::vector<UiDrawItem>& out);
};

}  // namespace engine
