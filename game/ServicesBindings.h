#pragma once

#include <filesystem>
#include <string>

namespace Bootstrap {
class GameBootstrap;
}

namespace Game {

// The outside services and the desktop platforms behind them: the analytics
// sinks with the event dispatcher, rewarded ads, the store and the purchase
// grant, and local notifications. gameScene: where the purchaser lives.
void ProvideServicesBindings(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene);

}  // namespace Game
