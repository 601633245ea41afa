#pragma once

#include <string_view>

namespace engine {

// A warning logged the first time its key is seen and never again, so a
// missing sprite drawn every frame fills no log. Returns whether it logged.
bool LogWarningOnce(std::string_view key, std::string_view message);
bool LogErrorOnce(std::string_view key, std::string_view message);
void ResetLogOnceForTests();

}  // namespace engine
