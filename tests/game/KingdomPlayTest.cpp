// A new kingdom played through its windows from the first house on, phase by
// phase, with no error in the log.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/game/KingdomPlay.h"

namespace kingdom_play {

TEST_F(KingdomPlayTest, ANewKingdomPlayedThroughItsWindows) {
    StartGame();
    const std::vector<std::function<void()>> phases = {
        [this] { PlayFirstHour(); }, [this] { PlayFirstCraftsAndAge(); }, [this] { PlayMilitary(); },
        [this] { PlayMarket(); },    [this] { PlayDocks(); },             [this] { PlayCasinoAndTrain(); },
        [this] { PlaySeaAndLeaders(); }, [this] { PlayLegacy(); }};
    for (const auto& phase : phases) {
        phase();
        if (HasFatalFailure()) break;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace kingdom_play
