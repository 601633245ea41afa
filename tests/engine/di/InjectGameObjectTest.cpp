/*
 * Checks that injecting a game object runs Construct on the components of its whole subtree and
 * reports how many it injected.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"

namespace engine::di {
namespace {

struct Greeting {
    std::string Text = "hello";
};

class Greeted : public Component {
public:
    Greeting* greeting = nullptr;
    void Construct(Greeting& g) { greeting = &g; }
};

class Plain : public Component {};

class InjectGameObjectTest : public ::testing::Test {
protected:
    // The scene state is static, so it is cleared before and after each test to keep objects from
    // leaking between tests.
    void SetUp() override { SceneManager::ResetForTests(); }
    void TearDown() override { SceneManager::ResetForTests(); }
};

TEST_F(InjectGameObjectTest, InjectsEveryComponentBelowOnce) {
    Container container;
    container.Bind<Greeting>();
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root);
    child.SetActive(false);  // inactive objects are injected too
    auto& top = root.AddComponent<Greeted>();
    root.AddComponent<Plain>();
    auto& below = child.AddComponent<Greeted>();
    // Three components are attached, but Plain has no Construct, so only top and below count.
    EXPECT_EQ(container.InjectGameObject(root), 2);
    EXPECT_EQ(top.greeting, &container.Resolve<Greeting>());
    EXPECT_EQ(below.greeting, top.greeting);
    // Components injected before are skipped, so a repeated call finds nothing to do.
    EXPECT_EQ(container.InjectGameObject(root), 0);
}

}  // namespace
}  // namespace engine::di
