#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Math.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Colours the label of the selected tab and greys the one it replaces.
class SwitchFontColor : public engine::Component {
public:
    engine::Color unselecColor = engine::Color::White();
    engine::Color selectColor = engine::Color::White();
    engine::Handle<engine::GameObject> selected;

    void OnSelected(engine::GameObject* item);

    static void Describe(engine::reflect::TypeBuilder<SwitchFontColor>& type);
};

// A caret that blinks in an empty (or "0") number field.
class BlinkingCaret : public engine::Component {
public:
    engine::Handle<engine::Text> inputField;
    engine::Handle<engine::Image> imageComponent;
    float aMax = 1;
    float aMin = 0;
    float speed = 4;
    bool isRising = false;

    // Bound to the input's change event.
    void OnInputFieldValueChanged();
    void Blink(float deltaTime);

    static void Describe(engine::reflect::TypeBuilder<BlinkingCaret>& type);

protected:
    void Awake() override;
    void OnEnable() override { OnInputFieldValueChanged(); }
    void Update() override;
};
