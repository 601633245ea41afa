/*
 * Composes the full game into one bootstrap and checks that its binding table reports no class
 * left unbound.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/bootstrap/GameBootstrap.h"
#include "game/CompositionRoot.h"

namespace {

TEST(CompositionRootTest, EveryClassTheInstallersNameIsBoundInTheFullGame) {
    Bootstrap::GameBootstrap bootstrap;
    Game::CompositionRoot::Compose(bootstrap);
    EXPECT_THAT(bootstrap.Table().Unbound(), ::testing::IsEmpty());
}

}  // namespace
