#pragma once

#include <string>

namespace Bootstrap {
class GameBootstrap;
}

namespace Game {

// Achievements and leaderboards, the support desk and the bug-report mailer,
// with the desktop's game services and help desk behind them, and (with the
// developer tools) the cheats' clipboard. gameScene: where the mailer lives.
void ProvideSupportBindings(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene);

}  // namespace Game
