/*
 * Composes the game without starting it and inspects the resulting table. Compose has to run
 * before the table is read, since it supplies the bindings. Seven named services must not be among
 * the unbound entries; other names may be, and the test does not mind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/bootstrap/GameBootstrap.h"
#include "game/CompositionRoot.h"

using ::testing::Not;
using ::testing::Contains;

namespace {

TEST(CompositionRootTest, BindsTheClassesThatExistAndFindsTheGameSceneInTheLevelRegistry) {
    Bootstrap::GameBootstrap bootstrap;
    Game::CompositionRoot::Compose(bootstrap);
    const auto unbound = bootstrap.Table().Unbound();
    for (const char* name : {"DataManager", "SavePlayerDataRule", "NetworkEventController", "NimbrelService",
                             "AuthController", "GameStateService", "PreloaderRule"}) {
        EXPECT_THAT(unbound, Not(Contains(std::string(name))));
    }
    // Stops the test on a missing entry, because the next line dereferences it.
    ASSERT_NE(bootstrap.Table().Find("App"), nullptr);
    EXPECT_TRUE(bootstrap.Table().Find("App")->Bind);
    EXPECT_EQ(Game::CompositionRoot::GameSceneName({}), "Game");
}

}  // namespace
