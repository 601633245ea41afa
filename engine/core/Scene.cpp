/*
 * Owns a scene's root objects, hands out raw pointers to them, and marks itself dead on
 * destruction.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Key, std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    loaded_ = false;
    // Done before the members go, so handles to the scene already read null while its roots are
    // destroyed.
    MarkDead();
}

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= RootCount()) return nullptr;
    return roots_[index].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

GameObject& Scene::CreateGameObject(std::string name) { return GameObject::CreateIn(*this, std::move(name)); }

}  // namespace engine
