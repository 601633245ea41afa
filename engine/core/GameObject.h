#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Injection.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class SceneManager;

// A node of the scene tree: a name, a tag, an active flag, ordered children and
// the components it owns. Roots are owned by their scene, children by their parent.
class GameObject final : public Object {
    struct Key {};

public:
    // A new active object under parent, or a root of the scene being built (else the active scene).
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);
    static GameObject& CreateIn(Scene& scene, std::string name = "GameObject");

    GameObject(Key, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    GameObject* Parent() const { return parent_; }
    GameObject& Root();
    // The scene whose tree holds this object.
    Scene& GetScene() const;
    // Moves the object (with its children) under newParent, last among its children;
    // nullptr makes it a root of its scene. Refused for a parent inside its own subtree.
    bool SetParent(GameObject* newParent);
    bool IsChildOf(const GameObject& ancestor) const;

    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A descendant by relative path of child names ("Panel/Buttons/Ok"), inactive ones included.
    GameObject* FindChild(std::string_view path) const;

    // An active object by name anywhere in the loaded scenes; a name containing
    // '/' is a path ("Parent/Child"), and a leading '/' pins the first name to a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    // Construct(deps...) on every component here and below that has one and was
    // not injected yet; returns how many were injected. A missing binding throws ResolveError.
    int InjectAll(IResolver& resolver);

    // Visits this object and its descendants depth first, parents first; stop by returning false.
    bool Visit(const std::function<bool(GameObject&)>& visitor, bool includeInactive = true);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend void detail::DestroyGameObjectNow(GameObject&);
    friend void detail::DestroyComponentNow(Component&);
    friend void Destroy(GameObject* gameObject);

    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
    void UpdateActiveInHierarchy();
    void AttachComponent(std::unique_ptr<Component> component, Component::Injector injector);
    template <typename T>
    static void InjectThunk(Component& component, IResolver& resolver) {
        InvokeConstruct(static_cast<T&>(component), resolver);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // kept on roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyPending_ = false;
};

// Destroys at the end of the frame: until then the object still counts, is
// found and runs; OnDisable and OnDestroy run then. Destroying twice is harmless.
void Destroy(GameObject* gameObject);
void Destroy(Component* component);
// Destroys now (tests, teardown). Inside a lifecycle callback it completes as
// soon as that callback returns.
void DestroyImmediate(GameObject* gameObject);
void DestroyImmediate(Component* component);

namespace detail {
// Every game object in the loaded scenes (the kept-across-loads scene too).
bool VisitAllGameObjects(const std::function<bool(GameObject&)>& visitor, bool includeInactive);
}  // namespace detail

// The first component of type T on an active object in the loaded scenes.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            for (int i = 0; i < go.ComponentCount(); ++i) {
                if (auto* c = dynamic_cast<T*>(go.GetComponentAt(i))) found.push_back(c);
            }
            return true;
        },
        includeInactive);
    return found;
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Component::Injector injector = nullptr;
    if constexpr (HasConstruct<T>) injector = &GameObject::InjectThunk<T>;
    AttachComponent(std::move(component), injector);
    return added;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* match = dynamic_cast<T*>(c.get())) return match;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    }
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    const_cast<GameObject*>(this)->Visit(
        [&](GameObject& go) {
            for (const auto& c : go.components_) {
                if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
            }
            return true;
        },
        includeInactive);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
