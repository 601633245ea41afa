#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/di/TypeName.h"

namespace SingletonTexts {
std::string AlreadyDestroyedOnQuit(const std::string& typeName);
extern const char* const MoreThanOne;
std::string CreatedObjectName(const std::string& typeName);
}  // namespace SingletonTexts

// The process-wide single T of a scene component class (App, Timer, ...).
//
// Instance() returns the stored instance while it lives; otherwise it takes
// the first live T in the loaded scenes, or creates a "(singleton) <type>"
// object with a T that survives scene loads. Once the application quits it
// returns null (with a warning) for the rest of the process.
//
// Destroying the stored instance only forgets it: the next read finds or
// creates another one. Destroying any other T changes nothing.
template <typename T>
class TesselSingleton : public engine::Component {
public:
    static T* Instance() {
        State& s = GetState();
        if (s.applicationIsQuitting) {
            engine::Debug::LogWarning(SingletonTexts::AlreadyDestroyedOnQuit(engine::di::TypeName<T>()));
            return nullptr;
        }
        std::lock_guard guard(s.lock);
        WatchQuit(s);
        if (T* live = s.instance.Get()) return live;

        std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            s.instance = found.front();
            if (found.size() > 1) engine::Debug::LogError(SingletonTexts::MoreThanOne);
            return found.front();
        }
        engine::GameObject& holder =
            engine::GameObject::Create(SingletonTexts::CreatedObjectName(engine::di::TypeName<T>()));
        T& created = holder.AddComponent<T>();
        s.instance = &created;
        engine::SceneManager::DontDestroyOnLoad(holder);
        return s.instance.Get();
    }

    // A stored instance exists and is alive.
    static bool isInstanceInited() { return GetState().instance.IsAlive(); }

    // The stored instance, else the first live T of the loaded scenes; never
    // creates one. The instance is only stored once someone read Instance(),
    // so isInstanceInited() alone misses a T the scene made itself.
    static T* SceneInstance() {
        if (isInstanceInited()) return Instance();
        return engine::FindObjectsOfType<T>().empty() ? nullptr : Instance();
    }

    static bool IsApplicationQuitting() { return GetState().applicationIsQuitting; }

    // Forgets the instance and the quit, for tests. Objects are left alone
    // (SceneManager::ResetForTests destroys them). Call it after
    // Application::ResetForTests, which drops the quit listener.
    static void ResetInstance() {
        State& s = GetState();
        std::lock_guard guard(s.lock);
        if (s.quitListener != 0) engine::Application::RemoveListener(s.quitListener);
        s.quitListener = 0;
        s.instance.Reset();
        s.applicationIsQuitting = false;
    }

protected:
    // Any T that ever exists watches for the quit, read through Instance or not.
    TesselSingleton() {
        State& s = GetState();
        std::lock_guard guard(s.lock);
        WatchQuit(s);
    }

    // The destruction hook. Classes that override it call this base.
    void OnDestroy() override {
        State& s = GetState();
        std::lock_guard guard(s.lock);
        if (s.instance.Get() == this) s.instance.Reset();
    }

private:
    struct State {
        engine::Handle<T> instance;
        // Recursive: a new T's Awake may read Instance() while it is being created.
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
        std::uint64_t quitListener = 0;
    };

    static State& GetState() {
        static State state;
        return state;
    }

    static void WatchQuit(State& s) {
        if (s.quitListener != 0) return;
        s.quitListener = engine::Application::AddQuitListener([] { GetState().applicationIsQuitting = true; });
    }
};
