/*
 * Maintains the scene tree: who owns an object, its place among its siblings, whether it is
 * active, and how it is torn down. An object sits in its parent's children_ or its scene's roots_,
 * and the upward links must match that list, since moves and destroys use them to find the owner.
 * UpdateActiveInHierarchy carries activation down the tree and runs component callbacks inside a
 * cascade. Destroy only queues a request; the two Now functions do the work, and put it off while
 * a cascade is running so that a callback's target outlives the callback.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Empty parts are kept so that FindChild can reject them: "A/B/" gives "A", "B" and "". The parts
// are views into path and must not outlive its text.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Takes the object out of the list that owns it.
std::unique_ptr<GameObject> TakeOut(std::vector<std::unique_ptr<GameObject>>& list, const GameObject& object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    // Ownership leaves the slot before the erase, so the object lives on with the caller and later
    // siblings close up in order.
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}

// DestroyGameObjectNow has already marked its objects dead, so MarkDead has to accept a second
// call.
GameObject::~GameObject() { MarkDead(); }

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    if (!parent) return CreateIn(SceneManager::CreationScene(), std::move(name));
    auto object = std::make_unique<GameObject>(Key{}, std::move(name));
    GameObject& created = *object;
    created.parent_ = parent;
    parent->children_.push_back(std::move(object));
    // activeInHierarchy_ starts false, so this turns it on under an active parent. There are no
    // components yet, so no callbacks run.
    created.UpdateActiveInHierarchy();
    return created;
}

GameObject& GameObject::CreateIn(Scene& scene, std::string name) {
    auto object = std::make_unique<GameObject>(Key{}, std::move(name));
    GameObject& created = *object;
    created.scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    created.UpdateActiveInHierarchy();
    return created;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be updated before its children. destroying_
    // forces false, which sends a dying object through the normal deactivation path.
    const bool should = activeSelf_ && !destroying_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Children depend on this flag, so when it does not change the whole subtree can be left
    // alone.
    if (should == activeInHierarchy_) return;
    // Stored before the callbacks, so they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = should;
    detail::InCascade([&] {
        // Indexes, not iterators: callbacks may add components and children. Removal waits for the guard.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_ != should) return;  // a callback flipped it back and did the rest
            Component* c = components_[i].get();
            if (should) {
                // Awake runs at the first activation only; awoken_ stays set when the object is
                // later switched off and on.
                if (!c->awoken_ && !c->destroying_) {
                    c->awoken_ = true;
                    detail::SafeCall("Awake", *c, [c] { c->Awake(); });
                }
            } else {
                c->StopAllCoroutines();
            }
            // Comes after Awake, so a component is awake before it can go live.
            c->RefreshLive();
        }
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (activeInHierarchy_ != should) return;
            children_[i]->UpdateActiveInHierarchy();
        }
    });
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::Injector injector) {
    detail::InCascade([&] {
        Component& c = *component;
        c.Attach(*this, injector);
        // Listed before Awake runs, so Awake can already find its own component through
        // GetComponent. On an inactive object Awake waits for the first activation.
        components_.push_back(std::move(component));
        if (activeInHierarchy_ && !destroying_) {
            c.awoken_ = true;
            detail::SafeCall("Awake", c, [&c] { c.Awake(); });
            c.RefreshLive();
        }
    });
}

GameObject& GameObject::Root() {
    GameObject* go = this;
    while (go->parent_) go = go->parent_;
    return *go;
}

Scene& GameObject::GetScene() const { return *const_cast<GameObject*>(this)->Root().scene_; }

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    return parent_ ? parent_->children_ : GetScene().roots_;
}

// An object counts as a child of itself, so SetParent also refuses to put an object under itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (go == &ancestor) return true;
    }
    return false;
}

bool GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return true;
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("SetParent refused: '" + newParent->Name() + "' is inside '" + name_ + "'");
        return false;
    }
    if (destroying_ || (newParent && newParent->destroying_)) return false;
    // Must be read before the links change: a child finds its scene through its root, and with a
    // null newParent this is the scene that receives it.
    Scene& scene = GetScene();
    // SiblingList follows parent_, so the object is taken out while parent_ still names the old
    // owner.
    auto owned = TakeOut(SiblingList(), *this);
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(owned));
    } else {
        parent_ = nullptr;
        scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    // Runs once the object is in its new place, so callbacks fired by a change of active state see
    // the finished move.
    UpdateActiveInHierarchy();
    return true;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // Out-of-range values go to the nearest end: in a list of four, -5 becomes 0 and 99 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index < current) {
        // Moves the object forward and shifts the ones between back by one: D to index 1 turns A B
        // C D into A D B C.
        std::rotate(list.begin() + index, list.begin() + current, list.begin() + current + 1);
    } else if (index > current) {
        // The opposite direction: A to index 2 turns A B C D into B C A D.
        std::rotate(list.begin() + current, list.begin() + current + 1, list.begin() + index + 1);
    }
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

GameObject* GameObject::FindChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* current = this;
    for (std::string_view part : SplitPath(path)) {
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        // Takes the first child with a matching name and does not go back. If two children are
        // called "Panel" and only the second holds "Ok", "Panel/Ok" finds nothing.
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const bool fromRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (fromRoot) nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    const std::size_t slash = nameOrPath.find('/');
    // For "/UI/Panel/Ok" the slash in front is already gone, so first is "UI" and rest is
    // "Panel/Ok". Without a slash, first is the whole name and rest is empty.
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    // A path that ends after its first name, such as "UI/", matches nothing instead of being read
    // as "UI".
    if (slash != std::string_view::npos && rest.empty()) return nullptr;
    GameObject* found = nullptr;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            if (fromRoot && go.parent_) return true;
            if (go.name_ != first) return true;
            GameObject* candidate = rest.empty() ? &go : go.FindChild(rest);
            // An inactive match does not end the search; another object with the same first name
            // may still lead to an active one.
            if (candidate && candidate->activeInHierarchy_) found = candidate;
            return found == nullptr;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            if (go.tag_ == tag) found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    detail::VisitAllGameObjects(
        [&](GameObject& go) {
            if (go.tag_ == tag) found.push_back(&go);
            return true;
        },
        false);
    return found;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[index].get();
}

int GameObject::InjectAll(IResolver& resolver) {
    int injected = 0;
    Visit(
        [&](GameObject& go) {
            // Indexed because Construct may add components here; those are reached by this same
            // loop. If Inject throws, the components before it stay injected and a later call
            // carries on with the rest.
            for (std::size_t i = 0; i < go.components_.size(); ++i) {
                Component& c = *go.components_[i];
                if (c.injected_ || !c.injector_) continue;
                c.Inject(resolver);
                ++injected;
            }
            return true;
        },
        true);
    return injected;
}

bool GameObject::Visit(const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
    // An inactive object hides its whole subtree, but returns true so that its siblings are still
    // visited. False means the visitor asked to stop.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visitor(*this)) return false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]->Visit(visitor, includeInactive)) return false;
    }
    return true;
}

namespace detail {

void DestroyGameObjectNow(GameObject& target) {
    if (target.destroying_) return;
    auto& world = World::Get();
    if (world.CascadeDepth > 0) {
        // Holds a handle because the target may be gone by the time the cascade ends, for instance
        // with its parent; then nothing is left to do.
        world.AfterCascade.push_back([handle = Handle<GameObject>(target)] {
            if (GameObject* go = handle.Get()) DestroyGameObjectNow(*go);
        });
        return;
    }
    InCascade([&] {
        // The whole subtree is marked before any callback runs, so callbacks cannot destroy part
        // of it again, move it elsewhere or wake a component newly added to it.
        target.Visit(
            [](GameObject& go) {
                go.destroying_ = true;
                for (auto& c : go.components_) c->destroying_ = true;
                return true;
            },
            true);
        target.UpdateActiveInHierarchy();  // OnDisable throughout, routines stopped
        // OnDestroy runs while every object of the subtree is still in memory, so callbacks may
        // look at each other. A component that never woke gets none.
        target.Visit(
            [](GameObject& go) {
                for (std::size_t i = 0; i < go.components_.size(); ++i) {
                    Component* c = go.components_[i].get();
                    if (c->awoken_) SafeCall("OnDestroy", *c, [c] { c->OnDestroy(); });
                }
                return true;
            },
            true);
        target.Visit(
            [&world](GameObject& go) {
                for (auto& c : go.components_) {
                    // Stopped again, since OnDestroy may have started new routines.
                    c->StopAllCoroutines();
                    world.Unlist(*c);
                    c->lifetime_.End();
                    c->MarkDead();
                }
                go.MarkDead();
                return true;
            },
            true);
        // The subtree is freed when owned goes out of scope, after everything in it has been
        // unlisted and marked dead.
        auto owned = TakeOut(target.SiblingList(), target);
    });
}

void DestroyComponentNow(Component& target) {
    if (target.destroying_) return;
    auto& world = World::Get();
    if (world.CascadeDepth > 0) {
        world.AfterCascade.push_back([handle = Handle<Component>(target)] {
            if (Component* c = handle.Get()) DestroyComponentNow(*c);
        });
        return;
    }
    InCascade([&] {
        target.destroying_ = true;
        target.StopAllCoroutines();
        // With destroying_ set, the component leaves the live state before OnDestroy is called.
        target.RefreshLive();
        if (target.awoken_) SafeCall("OnDestroy", target, [&target] { target.OnDestroy(); });
        target.StopAllCoroutines();
        world.Unlist(target);
        target.lifetime_.End();
        target.MarkDead();
        auto& list = target.gameObject_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &target; });
        if (it == list.end()) return;
        // Moved out first, so the component's destructor runs at the end of the scope, when
        // components_ no longer has a slot for it.
        auto owned = std::move(*it);
        list.erase(it);
    });
}

}  // namespace detail

void Destroy(GameObject* gameObject) {
    if (!gameObject || gameObject->destroyPending_ || gameObject->destroying_) return;
    gameObject->destroyPending_ = true;
    // The life token travels with the raw pointer because the object may die in another way before
    // the queue is flushed. The last field is true for a game object and false for a component.
    detail::World::Get().PendingDestroys.push_back({gameObject, gameObject->LifeToken(), true});
}

void Destroy(Component* component) {
    if (!component || component->destroyPending_ || component->destroying_) return;
    component->destroyPending_ = true;
    detail::World::Get().PendingDestroys.push_back({component, component->LifeToken(), false});
}

// Checks only destroying_ further down, so an object already queued by Destroy can still be
// destroyed early.
void DestroyImmediate(GameObject* gameObject) {
    if (gameObject) detail::DestroyGameObjectNow(*gameObject);
}

void DestroyImmediate(Component* component) {
    if (component) detail::DestroyComponentNow(*component);
}

}  // namespace engine
