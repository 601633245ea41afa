#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A loaded scene: a name and the root objects it owns. Scenes come and go
// through the SceneManager; hold a Handle<Scene> across loads.
class Scene final : public Object {
    struct Key {};

public:
    Scene(Key, std::string name);
    ~Scene() override;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;

    GameObject& CreateGameObject(std::string name = "GameObject");

private:
    friend class GameObject;
    friend class SceneManager;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = true;
};

}  // namespace engine
