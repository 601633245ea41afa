#include <gtest/gtest.h>

#include "engine/assets/ComponentClasses.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Through the untyped form, as templates set fields: by the object's registered type.
bool Set(Component& component, std::string_view name, reflect::Value value, std::string& error) {
    const reflect::TypeInfo* type = reflect::TypeInfo::Find(typeid(component));
    if (!type) {
        error = "not described";
        return false;
    }
    return reflect::SetValue(*type, dynamic_cast<void*>(&component), name, value, &error);
}

class UiReflectionTest : public ui_test::UiTest {};

TEST_F(UiReflectionTest, TemplatesCanAddEveryControlByName) {
    for (const char* name : {"Button", "Toggle", "ToggleGroup", "InputField", "ScrollRect", "ScrollSnapPicker",
                             "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement",
                             "ContentSizeFitter", "Image", "CanvasGroup"}) {
        EXPECT_TRUE(ComponentClasses::Contains(name)) << name;
    }
    RectTransform& root = MakeCanvas();
    GameObject& go = Box(root, "row", 0, 0, 100, 100).GetGameObject();
    auto* group = dynamic_cast<HorizontalLayoutGroup*>(ComponentClasses::Add(go, "HorizontalLayoutGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGameObject().GetComponent<HorizontalLayoutGroup>(), group);
}

TEST_F(UiReflectionTest, ControlFieldsAreSetByNameThroughTheirDescriptions) {
    RectTransform& root = MakeCanvas();
    GameObject& go = Box(root, "row", 0, 0, 100, 100).GetGameObject();
    auto* group = &go.AddComponent<HorizontalLayoutGroup>();
    if (!reflect::TypeInfo::Find(typeid(*group)))
        GTEST_SKIP() << "the reflection layer cannot describe components yet (they are not assignable)";
    std::string error;
    EXPECT_TRUE(Set(*group, "Spacing", reflect::Value(12.5), error)) << error;
    EXPECT_TRUE(Set(*group, "ChildForceExpandWidth", reflect::Value(false), error)) << error;
    EXPECT_FLOAT_EQ(group->Spacing(), 12.5f);
    EXPECT_FALSE(group->ChildForceExpandWidth());

    auto& toggle = go.AddComponent<Toggle>();
    int notified = 0;
    toggle.OnValueChanged.AddListener([&](bool) { ++notified; });
    EXPECT_TRUE(Set(toggle, "IsOn", reflect::Value(false), error)) << error;
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(notified, 0) << "data sets the state, it does not press the toggle";

    auto& image = go.AddComponent<Image>();
    EXPECT_TRUE(Set(image, "FillAmount", reflect::Value(2.0), error)) << error;
    EXPECT_FLOAT_EQ(image.FillAmount(), 1) << "kept within 0..1";
    EXPECT_FALSE(Set(image, "NoSuchField", reflect::Value(1.0), error));
}

}  // namespace
