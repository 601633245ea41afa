/*
 * Runs the whole game start headless: GameBootstrap builds the project container, registers the
 * scenes and opens PreGame. The tests follow it through ten frames and a shutdown, through the
 * loading of Game, and through a start with an empty level list. Preferences live in a temporary
 * directory, and SceneProbe shows when a scene's objects are injected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/bootstrap/GlobalInit.h"
#include "framework/bootstrap/LazySceneContext.h"
#include "framework/bootstrap/ProjectContext.h"
#include "framework/bootstrap/SceneContext.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/bootstrap/BootstrapFixture.h"

namespace {

// Stands for a later subsystem's scene object (App, the pre-game presenter).
class SceneProbe : public engine::Component {
public:
    // Called on injection, so a null bus means that the object has not been injected yet.
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    engine::di::SignalBus* bus = nullptr;
};

SceneProbe* FindProbe(const std::string& name) {
    engine::GameObject* found = engine::GameObject::Find(name);
    return found ? found->GetComponent<SceneProbe>() : nullptr;
}

class GameBootstrapTest : public BootstrapFixture {
protected:
    void SetUp() override {
        BootstrapFixture::SetUp();
        // The base fixture put its in-memory store in; it is taken out so that Open can work in
        // the test's own directory.
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Application::SetPersistentDataPath(dataDir.Path());
        engine::PlayerPrefs::Open(dataDir.Path());
    }
    void TearDown() override {
        // Preferences are closed before the base class resets the engine.
        engine::PlayerPrefs::Close();
        BootstrapFixture::TearDown();
    }
    testing_support::TempDir dataDir{"brambleholt-bootstrap"};
};

TEST_F(GameBootstrapTest, RunsTenFramesHeadlessFromTheShippedConfiguration) {
    {
        // The block ends the bootstrap's life before the log is checked, so errors logged during
        // its destruction count too.
        Bootstrap::GameBootstrap bootstrap;
        ASSERT_TRUE(bootstrap.Start());
        ASSERT_NE(bootstrap.Container(), nullptr);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "PreGame");
        EXPECT_NE(engine::FindObjectOfType<Bootstrap::GlobalInit>(), nullptr);
        auto* context = engine::FindObjectOfType<Bootstrap::SceneContext>();
        ASSERT_NE(context, nullptr);
        EXPECT_NE(context->Container(), nullptr) << "the pre-game scene is injected at once";
        EXPECT_TRUE(engine::SceneManager::IsRegistered("Intro_8_26"));
        EXPECT_TRUE(engine::SceneManager::IsRegistered("Game"));

        engine::FrameLoop::Limits limits;
        limits.Frames = 10;
        // Run returns the number of frames it ran, so 10 also shows that nothing stopped the loop
        // early.
        EXPECT_EQ(loop.Run(limits), 10);
        loop.Shutdown();
        bootstrap.Shutdown();
        EXPECT_FALSE(Bootstrap::ProjectContext::HasInstance());
    }
    EXPECT_TRUE(Logged("[Bootstrap] project container started"));
    EXPECT_FALSE(LoggedAtLeast(engine::LogLevel::Error));
}

TEST_F(GameBootstrapTest, AddedSceneObjectsAreInjectedAtOnceInThePreGameSceneAndLateInTheGameScene) {
    Bootstrap::GameBootstrap bootstrap;
    auto addProbe = [](const char* name) {
        // The name is captured by value because the scene builder runs after addProbe has
        // returned.
        return [name](engine::Scene& scene) { scene.CreateGameObject(name).AddComponent<SceneProbe>(); };
    };
    bootstrap.AddToScene("PreGame", addProbe("Presenter"));
    bootstrap.AddToScene("Game", addProbe("App"));
    ASSERT_TRUE(bootstrap.Start());
    auto& bus = bootstrap.Container()->Resolve<engine::di::SignalBus>();
    ASSERT_NE(FindProbe("Presenter"), nullptr);
    EXPECT_EQ(FindProbe("Presenter")->bus, &bus);

    engine::SceneManager::LoadScene("Game");
    ASSERT_NE(FindProbe("App"), nullptr);
    EXPECT_NE(engine::FindObjectOfType<Bootstrap::LazySceneContext>(), nullptr);
    // Nine frames of 0.05 s make 0.45 s, short of the half-second delay; two more make 0.55 s and
    // pass it.
    Frames(9);
    EXPECT_EQ(FindProbe("App")->bus, nullptr);
    Frames(2);
    EXPECT_EQ(FindProbe("App")->bus, &bus);

    bootstrap.AddToScene("Game", addProbe("TooLate"));
    EXPECT_TRUE(Logged("came after start"));
}

TEST_F(GameBootstrapTest, ALevelRegistryWithoutLevelsIsReportedAndThePreGameSceneStillOpens) {
    testing_support::TempDir config{"brambleholt-config"};
    // Valid JSON with no entries, so the fault lies in the content. The directory holds this file
    // alone, and Start still succeeds.
    std::ofstream(config / "LevelRegistry.json") << R"({"RegistryItems": []})";
    Bootstrap::GameBootstrap bootstrap(config.Path());
    ASSERT_TRUE(bootstrap.Start());
    EXPECT_TRUE(Logged("no \"Main\" level"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "PreGame");
}

}  // namespace
