/*
 * Holds the process-wide application state and folders, and passes on pause, focus and quit
 * events. A pause or focus change is stored first, then told to the awoken components of active
 * objects, then to the registered listeners. Quit only raises a flag; NotifyQuit is what runs the
 * quit callbacks. Folder paths are worked out on first request and kept until a setter or a reset
 * replaces them.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <exception>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {
namespace {

enum class ListenerKind { Pause, Focus, Quit };

// Only the callback that fits kind is set: onQuit for Quit, onChange for the other two. Calling
// the empty one would throw.
struct Listener {
    uint64_t id;
    ListenerKind kind;
    std::function<void(bool)> onChange;
    std::function<void()> onQuit;
};

struct State {
    std::string identifier = "com.tessel.brambleholt";
    std::string version = "1.3.133";
    std::string platform = "Linux";
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    std::vector<Listener> listeners;
    uint64_t nextId = 1;
    std::filesystem::path dataPath;
    std::filesystem::path tempPath;
    std::filesystem::path assetsPath;
};

State& state() {
    static State s;
    return s;
}

// Values that don't start with a slash are passed over, as the XDG rules ask. XDG_DATA_HOME set to
// /data gives a folder directly under /data; without it, HOME is joined with homeFallback first.
std::filesystem::path FromEnvironment(const char* xdgVariable, const char* homeFallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "brambleholt";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / homeFallback / "brambleholt";
    }
    // No home at all (a bare service account): a per-user folder under the system temporary folder.
    std::error_code ec;
    // This overload reports failure through ec instead of throwing, hence the fixed folder below.
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The user id keeps accounts that share the temporary folder apart.
    return tmp / ("brambleholt-" + std::to_string(::getuid())) / homeFallback;
}

// An existing folder is no error. A failure is logged and the path returned all the same, so
// callers learn of it when they use the folder. The result refers to the argument, which must
// outlive it.
const std::filesystem::path& Ensure(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogError("Cannot create folder " + path.string() + ": " + ec.message());
    return path;
}

// Components of active objects, gathered first: callbacks may create or destroy objects.
std::vector<Handle<Component>> ActiveComponents() {
    std::vector<Handle<Component>> found;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            for (int i = 0; i < go.ComponentCount(); ++i) found.emplace_back(go.GetComponentAt(i));
            return true;
        },
        false);
    return found;
}

void NotifyListeners(ListenerKind kind, bool value) {
    // Iterates over a copy, because a listener may add or remove listeners. One removed during the
    // round is still called in it; one added waits for the next event.
    auto listeners = state().listeners;
    for (auto& l : listeners) {
        if (l.kind != kind) continue;
        // Caught per listener, so that one failure doesn't keep the rest from hearing the event.
        try {
            if (kind == ListenerKind::Quit) {
                l.onQuit();
            } else {
                l.onChange(value);
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Application listener threw: ") + e.what());
        }
    }
}

uint64_t AddListener(ListenerKind kind, std::function<void(bool)> onChange, std::function<void()> onQuit) {
    auto& s = state();
    // Ids count up from 1, so 0 is never handed out.
    const uint64_t id = s.nextId++;
    s.listeners.push_back({id, kind, std::move(onChange), std::move(onQuit)});
    return id;
}

}  // namespace

const std::string& Application::Identifier() { return state().identifier; }
const std::string& Application::Version() { return state().version; }
void Application::SetVersion(std::string version) { state().version = std::move(version); }
const std::string& Application::Platform() { return state().platform; }

void Application::Quit() { state().quitRequested = true; }
bool Application::QuitRequested() { return state().quitRequested; }

void Application::NotifyQuit() {
    {
        detail::InCascade([&] {
            for (auto& handle : ActiveComponents()) {
                // The handle is looked up again at each turn, since an earlier callback may have
                // destroyed the component. Components that have not been awoken are passed over.
                if (Component* c = handle.Get(); c && c->awoken_) {
                    detail::SafeCall("OnApplicationQuit", *c, [c] { c->OnApplicationQuit(); });
                }
            }
        });
    }
    NotifyListeners(ListenerKind::Quit, true);
}

void Application::SetPaused(bool paused) {
    // A repeated value is dropped, so callbacks hear changes only. The initial state is not
    // paused, so a first call with false tells nobody.
    if (state().paused == paused) return;
    // Stored before the callbacks run, so IsPaused gives the new value inside them and a nested
    // call with the same value returns at once.
    state().paused = paused;
    {
        detail::InCascade([&] {
            for (auto& handle : ActiveComponents()) {
                if (Component* c = handle.Get(); c && c->awoken_) {
                    detail::SafeCall("OnApplicationPause", *c, [c, paused] { c->OnApplicationPause(paused); });
                }
            }
        });
    }
    NotifyListeners(ListenerKind::Pause, paused);
}

bool Application::IsPaused() { return state().paused; }

void Application::SetFocused(bool focused) {
    if (state().focused == focused) return;
    state().focused = focused;
    {
        detail::InCascade([&] {
            // The list is gathered once per event: an object that a callback activates is not
            // added to this round.
            for (auto& handle : ActiveComponents()) {
                if (Component* c = handle.Get(); c && c->awoken_) {
                    detail::SafeCall("OnApplicationFocus", *c, [c, focused] { c->OnApplicationFocus(focused); });
                }
            }
        });
    }
    NotifyListeners(ListenerKind::Focus, focused);
}

bool Application::IsFocused() { return state().focused; }

// In this scope Listener is Application's own callback type, not the struct above.
uint64_t Application::AddPauseListener(Listener listener) {
    return AddListener(ListenerKind::Pause, std::move(listener), nullptr);
}
uint64_t Application::AddFocusListener(Listener listener) {
    return AddListener(ListenerKind::Focus, std::move(listener), nullptr);
}
uint64_t Application::AddQuitListener(std::function<void()> listener) {
    return AddListener(ListenerKind::Quit, nullptr, std::move(listener));
}
// An id that is unknown or already removed changes nothing.
void Application::RemoveListener(uint64_t id) {
    std::erase_if(state().listeners, [id](const auto& l) { return l.id == id; });
}

std::filesystem::path Application::PersistentDataPath() {
    auto& s = state();
    // The environment is read only while the stored path is empty, so later changes to it go
    // unseen; setting an empty path makes the next request read it again.
    if (s.dataPath.empty()) s.dataPath = FromEnvironment("XDG_DATA_HOME", ".local/share");
    // Runs at each request, so a folder deleted in the meantime is made again.
    return Ensure(s.dataPath);
}

void Application::SetPersistentDataPath(std::filesystem::path path) { state().dataPath = std::move(path); }

std::filesystem::path Application::TemporaryCachePath() {
    auto& s = state();
    if (s.tempPath.empty()) s.tempPath = FromEnvironment("XDG_CACHE_HOME", ".cache");
    return Ensure(s.tempPath);
}

void Application::SetTemporaryCachePath(std::filesystem::path path) { state().tempPath = std::move(path); }

std::filesystem::path Application::AssetsPath() {
    auto& s = state();
    // The default is fixed when the program is built. Unlike the data and cache folders, this one
    // is not created when absent.
    if (s.assetsPath.empty()) s.assetsPath = std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets";
    return s.assetsPath;
}

void Application::SetAssetsPath(std::filesystem::path path) { state().assetsPath = std::move(path); }

// Also drops the listeners and starts their ids at 1 again, so ids from before must not be used
// for removal afterwards.
void Application::ResetForTests() { state() = State{}; }

}  // namespace engine
