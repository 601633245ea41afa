/*
 * Starts the project container, registers a list of build steps for each scene, and then loads the
 * pre-game scene. Scene objects collected through AddToScene wait in sceneSteps until Start merges
 * them into those lists. The started flag divides the two phases: steps are accepted only while it
 * is false, and the container is handed out only while it is true.
 */
#include "framework/bootstrap/GameBootstrap.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/GlobalInit.h"
#include "framework/bootstrap/LazySceneContext.h"
#include "framework/bootstrap/ProjectContext.h"
#include "framework/bootstrap/SceneContext.h"
#include "framework/config/LevelRegistry.h"

namespace Bootstrap {

namespace {

constexpr std::string_view MainLevel = "Main";

void BuildGlobalInit(engine::Scene& scene) { scene.CreateGameObject("GlobalInit").AddComponent<GlobalInit>(); }

// Last, so that it injects every object the scene's other steps made.
void BuildSceneContext(engine::Scene& scene) { scene.CreateGameObject("SceneContext").AddComponent<SceneContext>(); }

// No SceneContext is built here: LazySceneContext adds one to its own object after a delay.
void BuildGameScene(engine::Scene& scene) {
    scene.CreateGameObject("LazySceneContext").AddComponent<LazySceneContext>();
}

}  // namespace

GameBootstrap::GameBootstrap(std::filesystem::path configFolder) : configFolder(std::move(configFolder)) {}

GameBootstrap::~GameBootstrap() { Shutdown(); }

bool GameBootstrap::Start() {
    if (started) return true;
    // Settings holds its own copy of the table, so a binder provided after this line does not
    // reach the container.
    engine::di::Container* project = ProjectContext::Create(ProjectContext::Settings{configFolder, table});
    if (!project) return false;
    started = true;

    auto registerScene = [this](const std::string& name, std::vector<engine::SceneBuildStep> first,
                                engine::SceneBuildStep last) {
        std::vector<engine::SceneBuildStep> steps = std::move(first);
        // Added steps keep the order of their AddToScene calls. Looking up a scene that has none
        // leaves an empty entry in the map, which the closing loop of Start skips because that
        // scene is registered by then.
        for (const engine::SceneBuildStep& step : sceneSteps[name]) steps.push_back(step);
        if (last) steps.push_back(std::move(last));
        engine::SceneManager::Register(name, std::move(steps));
    };
    registerScene(std::string(PreGameScene), {BuildGlobalInit}, BuildSceneContext);
    const auto& levels = project->Resolve<Config::LevelRegistry>();
    for (const Data::LevelData& level : levels) {
        if (level.ScenePath.empty() || level.ScenePath == PreGameScene) {
            engine::Debug::LogError("[Bootstrap] level " + level.Name + " has no scene of its own; not registered");
            continue;
        }
        // Levels may share a scene path; the first one in registry order decides how the scene is
        // built.
        if (engine::SceneManager::IsRegistered(level.ScenePath)) continue;
        if (level.Name == MainLevel) {
            // The empty last step is left out by registerScene, so this scene gets no context
            // while it is being built.
            registerScene(level.ScenePath, {BuildGameScene}, {});
        } else {
            registerScene(level.ScenePath, {}, BuildSceneContext);
        }
    }
    if (!levels.GetById(MainLevel)) engine::Debug::LogError("[Bootstrap] the level registry has no \"Main\" level");
    // Scenes with objects of their own but no level (the developers' test scenes) are opened by name.
    for (const auto& [name, steps] : sceneSteps)
        if (!engine::SceneManager::IsRegistered(name)) registerScene(name, {}, BuildSceneContext);
    // Loaded last, when the scenes of all accepted levels are already registered.
    engine::SceneManager::LoadScene(PreGameScene);
    return true;
}

void GameBootstrap::AddToScene(std::string sceneName, engine::SceneBuildStep step) {
    if (!step) return;
    if (started) {
        engine::Debug::LogError("[Bootstrap] scene objects for " + sceneName + " came after start; not added");
        return;
    }
    sceneSteps[std::move(sceneName)].push_back(std::move(step));
}

engine::di::Container* GameBootstrap::Container() const { return started ? ProjectContext::Container() : nullptr; }

// The flag is cleared first and checked on entry, so the destructor does nothing after an explicit
// Shutdown or when Start never succeeded.
void GameBootstrap::Shutdown() {
    if (!started) return;
    started = false;
    ProjectContext::Dispose();
}

}  // namespace Bootstrap
