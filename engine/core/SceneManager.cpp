/*
 * Builds scenes from registered lists of steps and tears them down again, with the shared data in
 * one static State. LoadScene and UnloadScene check the request, then hand the work to
 * RunWhenSafe; LoadNow unloads the old scenes for a Single load, adds the new one, runs its steps
 * and notifies listeners. LoadSceneAsync queues an operation instead, and StepAsyncLoads advances
 * the one at the front by one step per call. Steps, listeners and destroyed objects can run code
 * that unloads scenes, which is why scenes are often held by Handle and looked up again.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, std::vector<SceneBuildStep>, std::less<>> registry;
    std::vector<std::unique_ptr<Scene>> scenes;
    // Kept apart from the scenes list, so Single loads, SceneCount and lookups by name pass it
    // over.
    std::unique_ptr<Scene> dontDestroy;
    // Points into scenes without owning; UnloadNow clears or replaces it.
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::deque<std::shared_ptr<SceneLoadOperation>> asyncLoads;
    std::vector<std::pair<uint64_t, SceneManager::SceneListener>> loadedListeners;
    uint64_t nextListenerId = 1;
};

State& state() {
    static State s;
    return s;
}

// Callbacks are game code: a throw is logged and the load carries on.
template <typename F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " threw: " + e.what());
    }
}

void NotifyLoaded(Scene& scene, LoadSceneMode mode) {
    // A copy, since a listener may add or remove listeners; such changes count from the next load
    // on.
    auto listeners = state().loadedListeners;
    Handle<Scene> handle(scene);
    for (auto& [id, listener] : listeners) {
        if (!handle) return;
        Guarded("Scene-loaded listener", [&] { listener(scene, mode); });
    }
}

}  // namespace

SceneLoadOperation::SceneLoadOperation(std::string sceneName, LoadSceneMode mode, std::size_t steps)
    : sceneName_(std::move(sceneName)), mode_(mode), steps_(steps) {}

void SceneLoadOperation::OnProgress(std::function<void(float)> callback) {
    if (!callback) return;
    // A late subscriber gets the current value at once, and stays subscribed only if the load is
    // not done.
    Guarded("Scene progress callback", [&] { callback(progress_); });
    if (!done_) progressCallbacks_.push_back(std::move(callback));
}

void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        Guarded("Scene load completion", [&] { callback(*this); });
    } else {
        completedCallbacks_.push_back(std::move(callback));
    }
}

void SceneLoadOperation::SetProgress(float progress) {
    if (progress == progress_) return;
    progress_ = progress;
    auto callbacks = progressCallbacks_;
    for (auto& c : callbacks) Guarded("Scene progress callback", [&] { c(progress_); });
}

void SceneLoadOperation::Complete(bool succeeded) {
    if (done_) return;
    succeeded_ = succeeded;
    if (succeeded) SetProgress(1);
    // Set after progress reaches 1 and before the completion callbacks, so OnCompleted called from
    // one of them runs its callback at once.
    done_ = true;
    progressCallbacks_.clear();
    auto callbacks = std::move(completedCallbacks_);
    completedCallbacks_.clear();
    for (auto& c : callbacks) Guarded("Scene load completion", [&] { c(*this); });
}

void SceneManager::Register(std::string name, SceneBuildStep builder) {
    std::vector<SceneBuildStep> steps;
    // A null builder still registers the name, as a scene with no steps.
    if (builder) steps.push_back(std::move(builder));
    Register(std::move(name), std::move(steps));
}

void SceneManager::Register(std::string name, std::vector<SceneBuildStep> steps) {
    // Replaces earlier steps for the name; async loads already queued keep the copy they took.
    state().registry[std::move(name)] = std::move(steps);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return state().registry.find(name) != state().registry.end();
}

Scene& SceneManager::AddScene(std::string name) {
    auto& s = state();
    s.scenes.push_back(std::make_unique<Scene>(Scene::Key{}, std::move(name)));
    return *s.scenes.back();
}

void SceneManager::UnloadNow(Scene& scene) {
    auto& s = state();
    // Cleared first: while the objects are torn down, the scene can no longer be found by name or
    // made active.
    scene.loaded_ = false;
    // Destroying may create objects (an OnDestroy spawning something); take a few passes.
    for (int pass = 0; pass < 8 && !scene.roots_.empty(); ++pass) {
        // Destroying one root may take others with it and can change roots_ on the way; handles to
        // those already gone read null.
        std::vector<Handle<GameObject>> roots;
        for (auto& r : scene.roots_) roots.emplace_back(r.get());
        for (auto& r : roots) {
            if (GameObject* go = r.Get()) DestroyImmediate(go);
        }
    }
    if (s.active == &scene) s.active = nullptr;
    if (s.building == &scene) s.building = nullptr;
    if (s.dontDestroy.get() == &scene) {
        s.dontDestroy.reset();
        return;
    }
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it == s.scenes.end()) return;
    // Held until the function returns, so the scene is freed only after the list and the active
    // scene are up to date.
    auto owned = std::move(*it);
    s.scenes.erase(it);
    if (!s.active && !s.scenes.empty()) s.active = s.scenes.front().get();
}

void SceneManager::UnloadAllBut(const Scene* keep) {
    // Collected first because UnloadNow erases from the list being walked.
    std::vector<Handle<Scene>> scenes;
    for (auto& scene : state().scenes) {
        if (scene.get() != keep) scenes.emplace_back(scene.get());
    }
    for (auto& scene : scenes) {
        if (Scene* sc = scene.Get()) UnloadNow(*sc);
    }
}

void SceneManager::RunStep(const SceneBuildStep& step, Scene& scene) {
    auto& s = state();
    // Objects created during the step go to this scene through CreationScene; the previous one is
    // kept in case a step builds another scene inside it.
    Scene* previous = s.building;
    s.building = &scene;
    try {
        step(scene);
    } catch (const std::exception& e) {
        Debug::LogError("Building scene '" + scene.Name() + "' threw: " + e.what());
    }
    s.building = scene.IsLoaded() ? previous : nullptr;
}

void SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto& s = state();
    auto found = s.registry.find(name);
    if (found == s.registry.end()) return;
    // Copied, as a step may register the same name again and replace the list being run.
    auto steps = found->second;
    if (mode == LoadSceneMode::Single) UnloadAllBut(nullptr);
    Scene& scene = AddScene(name);
    Handle<Scene> handle(scene);
    // Set before the steps run, so GetActiveScene gives them the new scene. A load that is not
    // Single takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !s.active) s.active = &scene;
    for (auto& step : steps) {
        if (!handle) return;
        RunStep(step, scene);
    }
    if (handle) NotifyLoaded(scene, mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("LoadScene: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    detail::World::Get().RunWhenSafe([name = std::string(name), mode] { LoadNow(name, mode); });
    // True means accepted: LoadNow looks the name up again and loads nothing if it is gone by
    // then.
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto& s = state();
    auto found = s.registry.find(name);
    if (found == s.registry.end()) {
        Debug::LogError("LoadSceneAsync: no scene named '" + std::string(name) + "' is registered");
        auto failed = std::make_shared<SceneLoadOperation>(std::string(name), mode, 0);
        // Already complete, so an OnCompleted callback added by the caller runs at once with the
        // failure.
        failed->Complete(false);
        return failed;
    }
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name), mode, found->second.size());
    operation->toRun_ = found->second;
    s.asyncLoads.push_back(operation);
    return operation;
}

void SceneManager::StepAsyncLoads() {
    auto& s = state();
    if (s.asyncLoads.empty()) return;
    auto operation = s.asyncLoads.front();
    if (!operation->started_) {
        operation->started_ = true;
        if (operation->mode_ == LoadSceneMode::Single) UnloadAllBut(nullptr);
        Scene& scene = AddScene(operation->sceneName_);
        operation->scene_ = Handle<Scene>(scene);
        if (operation->mode_ == LoadSceneMode::Single || !s.active) s.active = &scene;
    }
    Scene* scene = operation->scene_.Get();
    if (!scene) {
        s.asyncLoads.pop_front();
        Debug::LogWarning("Scene '" + operation->sceneName_ + "' was unloaded before it finished loading");
        operation->Complete(false);
        return;
    }
    if (operation->stepsDone_ < operation->steps_) {
        RunStep(operation->toRun_[operation->stepsDone_], *scene);
        ++operation->stepsDone_;
    }
    if (operation->stepsDone_ < operation->steps_) {
        // With 4 steps the first three calls report 0.25, 0.5 and 0.75; the fourth skips this, and
        // Complete reports 1 after the listeners have run.
        operation->SetProgress(static_cast<float>(operation->stepsDone_) / static_cast<float>(operation->steps_));
        return;
    }
    s.asyncLoads.pop_front();
    operation->toRun_.clear();
    if (Scene* loaded = operation->scene_.Get()) {
        NotifyLoaded(*loaded, operation->mode_);
        // Listeners may unload the scene too, in which case the load counts as failed.
        operation->Complete(operation->scene_.IsAlive());
    } else {
        operation->Complete(false);
    }
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) return false;
    if (SceneCount() <= 1) {
        Debug::LogWarning("UnloadScene: '" + std::string(name) + "' is the only scene loaded");
        return false;
    }
    // The handle covers the scene being unloaded by something else before this runs.
    detail::World::Get().RunWhenSafe([handle = Handle<Scene>(scene)] {
        if (Scene* sc = handle.Get()) UnloadNow(*sc);
    });
    return true;
}

Scene& SceneManager::GetActiveScene() {
    auto& s = state();
    if (!s.active) {
        // There is always a scene to return: with none loaded, an empty one is made.
        if (s.scenes.empty()) AddScene("Untitled");
        s.active = s.scenes.front().get();
    }
    return *s.active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    auto& s = state();
    for (auto& p : s.scenes) {
        // The DontDestroyOnLoad scene is not in this list and so is refused.
        if (p.get() == &scene && scene.IsLoaded()) {
            s.active = &scene;
            return true;
        }
    }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& p : state().scenes) {
        if (p->Name() == name && p->IsLoaded()) return p.get();
    }
    return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(state().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = state().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[index].get();
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    auto& s = state();
    if (!s.dontDestroy) s.dontDestroy = std::make_unique<Scene>(Scene::Key{}, "DontDestroyOnLoad");
    return *s.dontDestroy;
}

void SceneManager::DontDestroyOnLoad(GameObject& gameObject) {
    GameObject& root = gameObject.Root();
    Scene& keep = DontDestroyOnLoadScene();
    Scene& from = root.GetScene();
    if (&from == &keep) return;
    auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == from.roots_.end()) return;
    // Only the owning pointer moves, so the object's address and handles to it stay valid.
    keep.roots_.push_back(std::move(*it));
    from.roots_.erase(it);
    root.scene_ = &keep;
}

Scene& SceneManager::CreationScene() {
    auto& s = state();
    // During a build step new objects belong to the scene being built, even when another scene is
    // active.
    return s.building ? *s.building : GetActiveScene();
}

uint64_t SceneManager::AddSceneLoadedListener(SceneListener listener) {
    auto& s = state();
    // Ids start at 1 and are not reused, so removing the same one twice does nothing.
    const uint64_t id = s.nextListenerId++;
    s.loadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(uint64_t id) {
    std::erase_if(state().loadedListeners, [id](const auto& p) { return p.first == id; });
}

void SceneManager::UnloadAll() {
    auto& s = state();
    UnloadAllBut(nullptr);
    // Comes after the loaded scenes, so objects kept across loads outlive the rest.
    if (s.dontDestroy) UnloadNow(*s.dontDestroy);
    s.active = nullptr;
    s.building = nullptr;
}

void SceneManager::ResetForTests() {
    auto& world = detail::World::Get();
    world.Stage = detail::FrameStage::Idle;
    world.CascadeDepth = 0;
    // Work waiting here is dropped before the scenes go, so that it does not run during or after
    // the unload.
    world.AfterCascade.clear();
    UnloadAll();
    auto& s = state();
    s.registry.clear();
    s.asyncLoads.clear();
    s.loadedListeners.clear();
    world.Reset();
}

namespace detail {

bool VisitAllGameObjects(const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
    auto& s = state();
    auto visitScene = [&](Scene& scene) {
        // The count is read anew each round because the visitor may create roots.
        for (int i = 0; i < scene.RootCount(); ++i) {
            if (!scene.GetRoot(i)->Visit(visitor, includeInactive)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < s.scenes.size(); ++i) {
        if (!visitScene(*s.scenes[i])) return false;
    }
    if (s.dontDestroy && !visitScene(*s.dontDestroy)) return false;
    return true;
}

}  // namespace detail
}  // namespace engine
