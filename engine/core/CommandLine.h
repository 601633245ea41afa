#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLineOptions {
    bool Headless = false;
    std::optional<int64_t> Frames;
    std::optional<double> Seconds;
    std::optional<std::string> DataDir;
    std::optional<std::string> AssetsDir;
    // A PNG of the last frame is written here when the run ends.
    std::optional<std::string> Screenshot;
    // A file of scripted input (taps, keys, waits) for headless play.
    std::optional<std::string> Script;
    // Start in this registered scene instead of the first one (developer scenes).
    std::optional<std::string> Scene;
    bool Help = false;
};

struct CommandLineResult {
    bool Ok = false;
    CommandLineOptions Options;
    // Set when Ok is false: one line saying what is wrong.
    std::string Error;
};

// Accepts "--name value" and "--name=value". Frames are a whole number >= 0,
// seconds a finite number >= 0; a repeated option keeps its last value.
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
std::string CommandLineUsage();

}  // namespace engine
