/*
 * Declares a component that fits its own rect to its layout size, with a separate mode for each
 * axis. Setters, enabling and disabling only request a rebuild, while the SetLayout overrides do
 * the resizing. Both axes start unconstrained, so a new fitter resizes nothing.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

// Sizes its own rect to the layout size its object reports (a text's or a group's).
class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return fit_[0]; }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    static void Describe(reflect::TypeBuilder<ContentSizeFitter>& type);

protected:
    void OnEnable() override { SetDirty(); }
    // Disabling asks for a rebuild as well, so that the layout is worked out again.
    void OnDisable() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();

    // Index 0 is horizontal and 1 vertical, the same numbers Fit takes.
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

void DescribeEnum(reflect::EnumBuilder<ContentSizeFitter::FitMode>& e);

}  // namespace engine
