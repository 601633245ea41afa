// brambleholt: the game. It boots the engine, starts the project container and
// the first scene, and runs the frame loop, drawing into a window when there is a display.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderHost.h"
#include "engine/render/WindowInputSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptInput.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "game/CompositionRoot.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested = true; }

// An installed game finds its data beside the executable's prefix
// (<prefix>/bin/brambleholt and <prefix>/share/brambleholt), from whatever folder it runs.
std::optional<std::filesystem::path> InstalledAssets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const std::filesystem::path data = exe.parent_path().parent_path() / "share" / "brambleholt";
    if (std::filesystem::is_directory(data / "Resources", ec) && std::filesystem::is_directory(data / "config", ec))
        return data;
    return std::nullopt;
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
    } else if (auto installed = InstalledAssets()) {
        engine::Application::SetAssetsPath(*installed);
    }

    // A bad script is refused before anything starts, with the line at fault.
    std::optional<engine::ScriptInput::ParseResult> script;
    if (options.Script) {
        script = engine::ScriptInput::LoadFile(*options.Script);
        if (!script->Ok) {
            std::fprintf(stderr, "brambleholt: --script: %s\n", script->Error.c_str());
            return 2;
        }
    }

    // The start-up's pictures decode on worker threads while the rest starts, in the order it needs
    // them: the loading screen's, the home window's backgrounds and atlases, then (below) the icons
    // its windows show: the whole folder, decoded on the main thread one by one, took a fifth of the start.
    for (std::string_view picture : {std::string_view("GUI/Common/UiSheet"), std::string_view("GUI/Backgrounds/MainBase"),
                                     std::string_view("GUI/Backgrounds/MainLegacy"), std::string_view("Icons/Ages/Sun"),
                                     GameResourcesKeeper::QuestsAtlasPath, GameResourcesKeeper::ResourcesAtlasPath})
        engine::Resources::Prefetch(picture);
    // So are the templates of the home window and of the windows it builds before it shows.
    for (std::string_view folder : {"GUI", "GUI/ModificatorsPanel/Windows", "GUI/ModificatorsPanel/Hints",
                                    "GUI/ModificatorsPanel/Cells", "GUI/ModificatorsPanel/Quests", "GUI/ResourcesPanel",
                                    "GUI/Transport", "GUI/Templates", "GUI/Market", "GUI/ModificatorsPanel/Casino"})
        engine::Resources::PrefetchTemplates(folder);
    engine::Resources::Prefetch("Icons");

    const bool bounded = options.Frames || options.Seconds;
    engine::RenderHostOptions renderOptions;
    renderOptions.Headless = options.Headless;
    renderOptions.Screenshot = options.Screenshot;
    engine::RenderHost host(renderOptions);
    // Nobody listens to a headless run: sounds keep their time without asking for a device.
    if (options.Headless) engine::AudioSystem::ForceSilent(true);
    if (!options.Headless && !bounded && !host.HasWindow()) {
        std::fputs("brambleholt: no display; running headless (Ctrl-C to stop)\n", stderr);
    }

    // A store that cannot be opened is logged and play goes on in memory.
    engine::PlayerPrefs::Open(engine::Application::PersistentDataPath());
    // A phone may kill a paused game without warning: what was stored up to the pause must be on disk.
    engine::Application::AddPauseListener([](bool paused) {
        if (paused) engine::PlayerPrefs::Save();
    });

    // Simulated time runs on a manual clock, one 1/60 s step a frame, as fast as the machine goes.
    // A headless run counted in frames is simulated too, a frame standing for 1/15 s, so that
    // "--headless --frames 120" (eight seconds) gets past start-up and the loading screen, which
    // takes about six, to the main screen on any machine.
    engine::ManualClock manualClock;
    if (options.Seconds) {
        engine::Time::SetCurrent(&manualClock);
    } else if (options.Headless && options.Frames) {
        manualClock.SetFrameStep(1.0 / 15.0);
        engine::Time::SetCurrent(&manualClock);
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // The project container and the scenes; a wiring fault is logged and ends the run.
    Bootstrap::GameBootstrap bootstrap;
    Game::CompositionRoot::Compose(bootstrap);
    if (!bootstrap.Start()) {
        engine::PlayerPrefs::Close();
        engine::Time::SetCurrent(nullptr);
        return 1;
    }

    if (options.Scene && !engine::SceneManager::LoadScene(*options.Scene)) {
        std::fprintf(stderr, "brambleholt: --scene: no scene named '%s'\n", options.Scene->c_str());
        bootstrap.Shutdown();
        engine::PlayerPrefs::Close();
        engine::Time::SetCurrent(nullptr);
        return 2;
    }

    engine::FrameLoop loop;
    // Pointer, keys and text reach the UI through the event system; the window is one of its sources.
    engine::EventSystem events;
    events.AddSource(std::make_unique<engine::WindowInputSource>(host));
    if (script) events.AddSource(std::make_unique<engine::ScriptInput>(std::move(script->Commands)));
    events.Install(loop);
    engine::FrameLoop::Limits limits;
    limits.Frames = options.Frames;
    limits.Seconds = options.Seconds;
    if (bounded) {
        limits.AfterFrame = [&host] {
            host.RenderFrame();
            return !stopRequested.load();
        };
    } else {
        // Open-ended play on the real clock: about 60 frames a second.
        auto next = std::chrono::steady_clock::now();
        limits.AfterFrame = [&host, next]() mutable {
            host.RenderFrame();
            next += std::chrono::microseconds(16'667);
            std::this_thread::sleep_until(next);
            return !stopRequested.load();
        };
    }
    loop.Run(limits);
    // The screenshot shows the scene as the run left it, so it is taken before the scene goes.
    const bool screenshotWritten = host.Finish();
    loop.Shutdown();
    // The scenes' containers went with the scenes; the services' disposal may still write preferences.
    bootstrap.Shutdown();
    engine::PlayerPrefs::Close();
    engine::Time::SetCurrent(nullptr);
    return screenshotWritten ? 0 : 1;
}
