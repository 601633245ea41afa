/*
 * Carries per-object layout values that the layout pass reads through the ILayoutElement and
 * ILayoutIgnorer interfaces. The getters just return stored values, while the setters and the
 * enable and disable hooks request a rebuild.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace reflect {
// Declared but not defined here, which is enough for the reference parameter of Describe.
template <typename T>
class TypeBuilder;
}

// Overrides the layout sizes of its object (priority 1; a negative value leaves a
// property to the other components), or takes the object out of its group's layout.
class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return layoutPriority_; }

    void SetMinWidth(float value) { Set(minWidth_, value); }
    void SetMinHeight(float value) { Set(minHeight_, value); }
    void SetPreferredWidth(float value) { Set(preferredWidth_, value); }
    void SetPreferredHeight(float value) { Set(preferredHeight_, value); }
    void SetFlexibleWidth(float value) { Set(flexibleWidth_, value); }
    void SetFlexibleHeight(float value) { Set(flexibleHeight_, value); }
    void SetLayoutPriority(int value);

    static void Describe(reflect::TypeBuilder<LayoutElement>& type);

protected:
    // A disabled component is not consulted by the layout, so switching it on or off can change
    // the result as much as a new value does.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float value);
    void SetDirty();

    bool ignoreLayout_ = false;
    // Negative means no opinion, so a fresh component overrides nothing.
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    // Above the interface's default of 0, so a value given here beats one from a component at 0
    // even when smaller: a preferred width of 32 wins over an image's 64, while -1 lets the 64
    // through.
    int layoutPriority_ = 1;
};

}  // namespace engine
