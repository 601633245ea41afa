#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
namespace reflect {
template <typename T>
class TypeBuilder;
}

class Sprite;

// Runs an AnimatorController on its object: one current state whose clip is
// sampled every frame (scaled time x Speed x the state's speed), transitions on
// triggers, bool/float/int parameters and clip ends, clip events, and the state
// scripts' enter/update/exit hooks. Enabling the animator starts it over at the
// default state (parameters are kept); a disabled animator holds its last frame.
class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // A controller resource ("Animations/HeirloomAnimations/Honorific/GreatAnimator"), as templates name it.
    void SetControllerPath(const std::string& path);
    const std::string& ControllerPath() const { return controllerPath_; }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Switches to the state from the start (or a fraction into its clip) at once.
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    const std::string& CurrentStateName() const;
    // The controller's clips, in the order it lists them.
    const std::vector<std::shared_ptr<const AnimationClip>>& AnimationClips() const;

    // A script for a state of this animator only, in addition to the controller's.
    void AddBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour);
    template <typename B>
    B* GetBehaviour() const;

    // What Update does with the frame's delta; public for tools and tests.
    void Advance(float seconds);

    // Clip events call, on each component of the animator's object that is a C,
    // the method registered under the event's function name.
    template <typename C>
    static void RegisterEventHandler(const std::string& function, void (C::*method)());
    template <typename C>
    static void RegisterEventHandler(const std::string& function, void (C::*method)(const AnimationEvent&));
    static void ClearEventHandlersForTests();

    // Template fields: "Controller" (a resource path), "Speed", "Enabled".
    static void Describe(reflect::TypeBuilder<Animator>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    using EventHandler = std::function<bool(Component&, const AnimationEvent&)>;
    static void AddEventHandler(const std::string& function, EventHandler handler);

    struct Binding {
        const AnimationCurve* Curve = nullptr;
        Handle<GameObject> Target;
    };
    struct Parameter {
        float Value = 0;  // bools and triggers as 0 or 1
    };

    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const;
    void EnterState(int index, float normalizedTime);
    void MakeBehaviours();
    void Bind();
    void Sample(float time);
    void FireEvents(double from, double to);
    void Dispatch(const AnimationEvent& event);
    bool CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    float NormalizedTime() const;
    std::shared_ptr<Sprite> SpriteFor(const std::string& path);
    std::vector<StateMachineBehaviour*> BehavioursOf(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerPath_;
    float speed_ = 1;
    std::vector<Parameter> parameters_;
    int current_ = -1;
    double time_ = 0;
    bool pendingEnter_ = false;
    bool includeStart_ = false;
    std::vector<Binding> bindings_;
    std::map<int, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    mutable std::vector<std::string> warned_;
};

template <typename B>
B* Animator::GetBehaviour() const {
    for (const auto& [state, list] : behaviours_) {
        for (const auto& b : list) {
            if (auto* match = dynamic_cast<B*>(b.get())) return match;
        }
    }
    return nullptr;
}

template <typename C>
void Animator::RegisterEventHandler(const std::string& function, void (C::*method)()) {
    AddEventHandler(function, [method](Component& component, const AnimationEvent&) {
        auto* receiver = dynamic_cast<C*>(&component);
        if (!receiver) return false;
        (receiver->*method)();
        return true;
    });
}

template <typename C>
void Animator::RegisterEventHandler(const std::string& function, void (C::*method)(const AnimationEvent&)) {
    AddEventHandler(function, [method](Component& component, const AnimationEvent& event) {
        auto* receiver = dynamic_cast<C*>(&component);
        if (!receiver) return false;
        (receiver->*method)(event);
        return true;
    });
}

}  // namespace engine
