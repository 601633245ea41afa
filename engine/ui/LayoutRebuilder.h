#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// Layout runs lazily: a change that can move or resize laid-out rects marks
// the tree it belongs to, and every marked tree is rebuilt once before the
// next draw (and at the end of each frame's LateUpdate). A rebuild always
// covers the whole tree under its root, so callers need not know which group
// a rect belongs to.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out the subtree under rect now (and forgets a pending mark for it).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every marked tree.
    static void RebuildPending();
    static bool HasPending();
    static bool IsRebuilding();
    // Runs RebuildPending from the frame loop's LateUpdate phase (safe to call again).
    static void InstallFrameHook();
    // Seconds spent in rebuilds since the start (for the benchmarks' share of a frame).
    static double SecondsSpent();

private:
    static void Rebuild(RectTransform& root);
};

// The layout sizes of a rect as its components report them (see ILayoutElement).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // All three in one pass over the components (preferred never below min).
    static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

}  // namespace engine
