/*
 * Checks when a scene with a LazySceneContext is injected, and what happens without a project
 * container. Opening Game creates the context and a probe; after about half a second of frame time
 * a SceneContext exists and the probe's bus is filled. With no project container PreGame is loaded
 * instead, and if the container goes during the wait nothing is injected.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/LazySceneContext.h"
#include "framework/bootstrap/ProjectContext.h"
#include "framework/bootstrap/SceneContext.h"
#include "tests/framework/bootstrap/BootstrapFixture.h"

namespace {

// Stands for App: a scene object injected from the project's services.
class InjectedProbe : public engine::Component {
public:
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    engine::di::SignalBus* bus = nullptr;
};

// Set by the Game scene's builder and to be read only while that scene is open.
InjectedProbe* probe = nullptr;

class LazySceneContextTest : public BootstrapFixture {
protected:
    void SetUp() override {
        BootstrapFixture::SetUp();
        // Cleared first, so a non-null probe after LoadScene proves that the builder has run.
        probe = nullptr;
        engine::SceneManager::Register("Game", [](engine::Scene& scene) {
            scene.CreateGameObject("LazySceneContext").AddComponent<Bootstrap::LazySceneContext>();
            probe = &scene.CreateGameObject("App").AddComponent<InjectedProbe>();
        });
        // An empty scene under the fallback name, so that the fallback has something to load.
        engine::SceneManager::Register(std::string(Bootstrap::LazySceneContext::FallbackScene), [](engine::Scene&) {});
    }
};

TEST_F(LazySceneContextTest, InjectsTheSceneHalfASecondAfterItOpens) {
    engine::di::Container* project = Bootstrap::ProjectContext::Create();
    ASSERT_NE(project, nullptr);
    engine::SceneManager::LoadScene("Game");
    ASSERT_NE(probe, nullptr);

    Frames(9);  // 0.45 s
    EXPECT_EQ(probe->bus, nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Bootstrap::SceneContext>(), nullptr);
    // Eleven frames make 0.55 s, past the delay.
    Frames(2);
    EXPECT_EQ(probe->bus, &project->Resolve<engine::di::SignalBus>());
    auto* context = engine::FindObjectOfType<Bootstrap::SceneContext>();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->Container(), nullptr);
    EXPECT_EQ(context->Container()->Parent(), project) << "the scene container is a child of the project's";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Game");
}

TEST_F(LazySceneContextTest, WithoutAProjectContainerLoadsThePreGameSceneInsteadAndInjectsNothing) {
    engine::SceneManager::LoadScene("Game");
    ASSERT_NE(probe, nullptr);
    // One frame is 0.05 s, which shows that the fallback does not happen at once; after three,
    // 0.15 s have passed.
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Game");
    EXPECT_EQ(probe->bus, nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Bootstrap::SceneContext>(), nullptr);
    Frames(2);  // past 0.1 s
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "PreGame");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Game"), nullptr);
    EXPECT_FALSE(Bootstrap::ProjectContext::HasInstance());
}

TEST_F(LazySceneContextTest, AProjectContainerGoneBeforeTheDelayIsNotBroughtBack) {
    ASSERT_NE(Bootstrap::ProjectContext::Create(), nullptr);
    engine::SceneManager::LoadScene("Game");
    // Two frames with the container and ten without make 0.6 s, so the half-second delay ends
    // after the container has gone.
    Frames(2);
    Bootstrap::ProjectContext::Dispose();
    Frames(10);
    EXPECT_FALSE(Bootstrap::ProjectContext::HasInstance());
    EXPECT_EQ(engine::FindObjectOfType<Bootstrap::SceneContext>(), nullptr);
    EXPECT_EQ(probe->bus, nullptr);
    EXPECT_TRUE(LoggedAtLeast(engine::LogLevel::Warning));
}

}  // namespace
