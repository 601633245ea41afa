#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Math.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

class RectTransform;

// The root of a UI tree drawn over the screen. A root canvas sizes its rect to
// the screen divided by its scale factor, so children are laid out in
// reference units: scale = 2^lerp(log2(w / refW), log2(h / refH), match).
// A canvas under another canvas is nested: it keeps its rect and only adds a
// sort order when OverrideSorting is set.
class Canvas final : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{1080, 1920};

    ~Canvas() override;

    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 value);
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float value);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value) { sortingOrder_ = value; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    float ScaleFactor() const;
    bool IsRootCanvas() const;
    // The nearest root canvas (this one at a root).
    Canvas& RootCanvas();
    RectTransform& GetRectTransform() const;

    // Brings the root rect in line with the screen (done each frame before layout).
    void UpdateRootRect();

    // Runs every pending layout rebuild on every canvas now.
    static void ForceUpdateCanvases();
    // The canvases drawn on their own (roots, and nested ones with OverrideSorting), enabled and
    // active, in draw order: ascending sort order, ties in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

    static void Describe(reflect::TypeBuilder<Canvas>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 referenceResolution_ = DefaultReferenceResolution;
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine
