#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// One piece of building a scene; an asynchronous load runs one step a frame.
using SceneBuildStep = std::function<void(Scene&)>;

// An asynchronous scene load: progress from 0 to 1, then done.
class SceneLoadOperation {
public:
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode, std::size_t steps);

    const std::string& SceneName() const { return sceneName_; }
    LoadSceneMode Mode() const { return mode_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // False for an unknown scene, or one unloaded before it finished loading.
    bool Succeeded() const { return succeeded_; }
    Scene* GetScene() const { return scene_.Get(); }

    // Called with each new progress value; at once with the current one.
    void OnProgress(std::function<void(float)> callback);
    // Called once when done; at once when it already is.
    void OnCompleted(std::function<void(SceneLoadOperation&)> callback);

private:
    friend class SceneManager;
    void SetProgress(float progress);
    void Complete(bool succeeded);

    std::string sceneName_;
    LoadSceneMode mode_;
    std::size_t steps_;
    std::vector<SceneBuildStep> toRun_;
    std::size_t stepsDone_ = 0;
    Handle<Scene> scene_;
    float progress_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool succeeded_ = false;
    std::vector<std::function<void(float)>> progressCallbacks_;
    std::vector<std::function<void(SceneLoadOperation&)>> completedCallbacks_;
};

// Scenes registered by name with the code that builds them. Loading single
// unloads every other scene except the objects kept with DontDestroyOnLoad;
// additive loads keep what is there. Loads asked for during a frame happen at
// its end; outside a frame (start-up, tests) at once.
class SceneManager {
public:
    static void Register(std::string name, SceneBuildStep builder);
    static void Register(std::string name, std::vector<SceneBuildStep> steps);
    static bool IsRegistered(std::string_view name);

    // False (with a log line) for an unknown name.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene with that name; the last scene is never unloaded.
    static bool UnloadScene(std::string_view name);

    // Where new root objects go. There is always one (an empty "Untitled" scene before any load).
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static Scene* GetSceneAt(int index);

    // Keeps the object's whole root across single loads.
    static void DontDestroyOnLoad(GameObject& gameObject);
    static Scene& DontDestroyOnLoadScene();

    using SceneListener = std::function<void(Scene&, LoadSceneMode)>;
    static uint64_t AddSceneLoadedListener(SceneListener listener);
    static void RemoveSceneLoadedListener(uint64_t id);

    // Destroys every object (with OnDisable/OnDestroy), every scene, registration
    // and listener, and the engine's frame state: a clean slate for the next test.
    static void ResetForTests();

    // Engine use: the scene a new root object goes to.
    static Scene& CreationScene();
    // Engine use: runs one step of the oldest asynchronous load (end of frame).
    static void StepAsyncLoads();
    // Engine use: destroys every scene and object (shutdown).
    static void UnloadAll();

private:
    static Scene& AddScene(std::string name);
    static void UnloadNow(Scene& scene);
    static void UnloadAllBut(const Scene* keep);
    static void RunStep(const SceneBuildStep& step, Scene& scene);
    static void LoadNow(const std::string& name, LoadSceneMode mode);
};

}  // namespace engine
