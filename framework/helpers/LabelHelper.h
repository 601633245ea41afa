#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace reflect {
template <typename T>
class TypeBuilder;
}
}  // namespace engine

// Keeps the two labels of a name/value row inside their rects by shrinking
// their font when the text runs wider than the rect.
class LabelHelper final : public engine::Component {
public:
    // Set in the scene: the name label and the value label of the row.
    engine::Handle<engine::GameObject> resourceName;
    engine::Handle<engine::GameObject> resourceValue;
    // Looked up on the two labels when the component wakes.
    engine::Handle<engine::RectTransform> resourceNameRectTrans;
    engine::Handle<engine::RectTransform> resourceValueRectTrans;
    engine::Handle<engine::Text> resourceNameText;
    engine::Handle<engine::Text> resourceValueText;

    // Shrinks label's font in proportion when its text is wider than rect.
    void CheckTextSize(engine::Text& label, const engine::RectTransform& rect);
    // The summed advance of every character in the label's current layout.
    static float GetTextWidth(const engine::Text& label);
    // Splits the row two to one when the name is more than twice as wide as the value.
    void CheckSizes();
    engine::Routine WaitToCheck();

    static void Describe(engine::reflect::TypeBuilder<LabelHelper>& type);

protected:
    void Awake() override;
    void LateUpdate() override;
};
