#pragma once

#include "engine/core/Component.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

// Alpha, interactivity and raycast blocking for a whole subtree. Groups nest:
// alphas multiply and the flags combine with "and", up to and including the
// first group with IgnoreParentGroups. Disabled groups have no effect.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The combined effect of the groups on this object and above it.
    static float EffectiveAlpha(const GameObject& gameObject);
    static bool AllowsInteraction(const GameObject& gameObject);
    static bool AllowsRaycasts(const GameObject& gameObject);

    static void Describe(reflect::TypeBuilder<CanvasGroup>& type);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
