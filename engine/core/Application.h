#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// The running program: who it is, where its files go, and the pause, focus and
// quit events. Pause and focus reach every component on an active object
// (OnApplicationPause/OnApplicationFocus) and then the listeners.
class Application {
public:
    // The package name the game is known by; stable, since saved data derives from it.
    static const std::string& Identifier();
    static const std::string& Version();
    static void SetVersion(std::string version);
    // "Linux" here; a port reports its own.
    static const std::string& Platform();

    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();
    // Engine use: OnApplicationQuit on every component, then the quit listeners.
    static void NotifyQuit();

    static void SetPaused(bool paused);
    static bool IsPaused();
    static void SetFocused(bool focused);
    static bool IsFocused();

    using Listener = std::function<void(bool)>;
    static uint64_t AddPauseListener(Listener listener);
    static uint64_t AddFocusListener(Listener listener);
    static uint64_t AddQuitListener(std::function<void()> listener);
    static void RemoveListener(uint64_t id);

    // The player's data: --data-dir, else $XDG_DATA_HOME/brambleholt, else ~/.local/share/brambleholt.
    // Created on first use.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // Scratch files: $XDG_CACHE_HOME/brambleholt, else ~/.cache/brambleholt. Created on first use.
    static std::filesystem::path TemporaryCachePath();
    static void SetTemporaryCachePath(std::filesystem::path path);
    // The bundled data: --assets, else the source tree's assets/ folder.
    static std::filesystem::path AssetsPath();
    static void SetAssetsPath(std::filesystem::path path);
    static std::filesystem::path StreamingAssetsPath() { return AssetsPath() / "StreamingAssets"; }

    static void ResetForTests();
};

}  // namespace engine
