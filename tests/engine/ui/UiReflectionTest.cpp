/*
 * Checks that UI controls can be added and set up by class and field name alone. One test asks
 * ComponentClasses for every control name and adds a layout group through it; the other parses a
 * JSON template, instantiates it under a canvas and reads the values back through the typed
 * getters.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiReflectionTest : public ui_test::UiTest {};

TEST_F(UiReflectionTest, TemplatesCanAddEveryControlByName) {
    for (const char* name : {"Button", "Toggle", "ToggleGroup", "InputField", "ScrollRect", "ScrollSnapPicker",
                             "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement",
                             "ContentSizeFitter", "Image", "CanvasGroup"}) {
        // The name is streamed so that a failure says which control is not registered.
        EXPECT_TRUE(ComponentClasses::Contains(name)) << name;
    }
    RectTransform& root = MakeCanvas();
    GameObject& go = Box(root, "row", 0, 0, 100, 100).GetGameObject();
    // Add returns a general component pointer, so the cast also proves that the name built the
    // right class.
    auto* group = dynamic_cast<HorizontalLayoutGroup*>(ComponentClasses::Add(go, "HorizontalLayoutGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGameObject().GetComponent<HorizontalLayoutGroup>(), group);
}

// Templates set control fields by name through the component table's descriptions.
TEST_F(UiReflectionTest, TemplatesSetControlFieldsByName) {
    // A failed parse yields no template; the reason lands here and is shown by the assertion.
    std::string error;
    auto row = Template::Parse(R"({ "name": "Row", "components": [
        { "class": "HorizontalLayoutGroup", "fields": { "Spacing": 12.5, "ChildForceExpandWidth": false } },
        { "class": "Toggle", "fields": { "IsOn": false } },
        { "class": "Image", "fields": { "FillAmount": -1 } } ] })",
                               "Tests/Row", &error);
    ASSERT_TRUE(row) << error;
    RectTransform& root = MakeCanvas();
    GameObject* go = Instantiate(*row, &root.GetGameObject());
    ASSERT_TRUE(go);

    auto* group = go->GetComponent<HorizontalLayoutGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->Spacing(), 12.5f);
    EXPECT_FALSE(group->ChildForceExpandWidth());

    auto* toggle = go->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->IsOn());

    auto* image = go->GetComponent<Image>();
    ASSERT_TRUE(image);
    // The template asks for -1 and 0 comes back, so a value set by name does not escape the
    // limits.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0) << "kept within 0..1";
}

}  // namespace
