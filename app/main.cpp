// brambleholt: the game. For now it boots the engine, loads the empty "Main"
// scene and runs the frame loop; the window backend arrives later.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested = true; }

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = engine::ParseCommandLine(argc, argv);
    if (!parsed.Ok) {
        std::fprintf(stderr, "brambleholt: %s\n%s", parsed.Error.c_str(), engine::CommandLineUsage().c_str());
        return 2;
    }
    const auto& options = parsed.Options;
    if (options.Help) {
        std::fputs(engine::CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (options.DataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.DataDir, ec);
        if (ec || !std::filesystem::is_directory(*options.DataDir)) {
            std::fprintf(stderr, "brambleholt: --data-dir: cannot use '%s' as a folder\n", options.DataDir->c_str());
            return 2;
        }
        engine::Application::SetPersistentDataPath(*options.DataDir);
    }
    if (options.AssetsDir) {
        if (!std::filesystem::is_directory(*options.AssetsDir)) {
            std::fprintf(stderr, "brambleholt: --assets: '%s' is not a folder\n", options.AssetsDir->c_str());
            return 2;
        }
        engine::Application::SetAssetsPath(*options.AssetsDir);
    }

    const bool bounded = options.Frames || options.Seconds;
    if (!options.Headless && !bounded) {
        std::fputs(HasDisplay() ? "brambleholt: no window backend yet; running headless (Ctrl-C to stop)\n"
                                : "brambleholt: no display; running headless (Ctrl-C to stop)\n",
                   stderr);
    }

    // A store that cannot be opened is logged and play goes on in memory.
    engine::PlayerPrefs::Open(engine::Application::PersistentDataPath());
    // A phone may kill a paused game without warning: what was stored up to the pause must be on disk.
    engine::Application::AddPauseListener([](bool paused) {
        if (paused) engine::PlayerPrefs::Save();
    });

    // Simulated time runs on a manual clock, one 1/60 s step a frame, as fast as the machine goes.
    engine::ManualClock manualClock;
    if (options.Seconds) engine::Time::SetCurrent(&manualClock);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Main");

    engine::FrameLoop loop;
    engine::FrameLoop::Limits limits;
    limits.Frames = options.Frames;
    limits.Seconds = options.Seconds;
    if (bounded) {
        limits.AfterFrame = [] { return !stopRequested.load(); };
    } else {
        // Open-ended play on the real clock: about 60 frames a second.
        auto next = std::chrono::steady_clock::now();
        limits.AfterFrame = [next]() mutable {
            next += std::chrono::microseconds(16'667);
            std::this_thread::sleep_until(next);
            return !stopRequested.load();
        };
    }
    loop.Run(limits);
    loop.Shutdown();
    engine::PlayerPrefs::Close();
    engine::Time::SetCurrent(nullptr);
    return 0;
}
