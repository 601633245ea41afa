#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Injection.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class FrameLoop;
class Application;

namespace detail {
class World;
struct RoutineState;
void DestroyComponentNow(Component& component);
void DestroyGameObjectNow(GameObject& gameObject);
void RunStartPhase();
void RunUpdatePhase(bool late);
void FinishRoutine(RoutineState& state);
}  // namespace detail

// Behaviour attached to a GameObject, which owns it. Created only through
// GameObject::AddComponent<T>(args...); the GameObject is not known in the
// constructor, so set-up that needs it belongs in Awake.
//
// Lifecycle: Awake once, when the object is first active in the hierarchy (even
// if the component is disabled); OnEnable each time it becomes active and enabled;
// Start once, on the first frame it is active and enabled, before its first
// Update; Update and LateUpdate every frame after that while active and enabled;
// OnDisable when it stops being active and enabled; OnDestroy when destroyed
// (only if it was ever awake). Its Lifetime ends after OnDestroy.
class Component : public Object, public ILifetimeOwner {
public:
    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <typename T>
    T* GetComponent() const;

    // Runs the routine's first step now. Refused (with a warning and an empty
    // handle) while the object is inactive. Routines stop when the object is
    // deactivated or the component destroyed; disabling the component alone
    // leaves them running.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    std::size_t RunningCoroutineCount() const;

    Lifetime& GetLifetime() override { return lifetime_; }

    // Calls Construct(deps...) once if the class has one (see Injection.h).
    void Inject(IResolver& resolver);
    bool Injected() const { return injected_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Application;
    friend class detail::World;
    friend void detail::DestroyComponentNow(Component&);
    friend void detail::DestroyGameObjectNow(GameObject&);
    friend void detail::RunStartPhase();
    friend void detail::RunUpdatePhase(bool);
    friend void detail::FinishRoutine(detail::RoutineState&);
    friend void Destroy(Component* component);
    using Injector = void (*)(Component&, IResolver&);

    // Brings OnEnable/OnDisable in line with enabled, active and destroying.
    void RefreshLive();
    void Attach(GameObject& owner, Injector injector);
    void ForgetRoutine(detail::RoutineState* state);

    GameObject* gameObject_ = nullptr;
    Injector injector_ = nullptr;
    int32_t updateIndex_ = -1;
    int32_t startIndex_ = -1;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool destroyPending_ = false;
    bool injected_ = false;
    Lifetime lifetime_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine

// GetComponent needs the whole GameObject; it is defined there.
#include "engine/core/GameObject.h"
