/*
 * Works out how the canvas groups on an object and its ancestors together affect its alpha,
 * interaction and raycasts. Each static query walks upwards through ForEachGroup and folds one
 * property into a result that starts at 1 or true, which is also the answer when there are no
 * groups. Nothing is cached, so a changed group counts from the next query on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Math.h"

namespace engine {

// Clamping each alpha keeps the product in EffectiveAlpha within 0..1.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& gameObject, F&& visit) {
    for (const GameObject* go = &gameObject; go; go = go->Parent()) {
        for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            visit(*group);
            // Tested after the visit, so the ignoring group itself still counts. Later groups on
            // the same object are skipped along with the ancestors.
            if (group->IgnoreParentGroups()) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& gameObject) {
    float alpha = 1;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& gameObject) {
    bool allowed = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& gameObject) {
    bool allowed = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
    return allowed;
}

void CanvasGroup::Describe(reflect::TypeBuilder<CanvasGroup>& type) {
    type.Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("Interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Property("BlocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Property("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

}  // namespace engine
