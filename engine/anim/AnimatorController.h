#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;
};

// From a state (or from any state when From is empty) to another, when every
// condition holds and, with HasExitTime, once the state has played ExitTime of
// its clip (1 = the clip's end). Transitions switch at once (no blending).
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;
};

struct AnimatorState {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip;  // may be null: a state that only waits
    float Speed = 1;
    // Classes registered for StateMachineBehaviour, made per animator.
    std::vector<std::string> Behaviours;
};

// A state machine with its clips, shared by the animators that use it.
//
// JSON form (templates and "Animations/..." resources):
//   { "Parameters": [{"Name": "Buy", "Type": "Trigger"}, {"Name": "Open", "Type": "Bool", "Default": true}],
//     "DefaultState": "Idle",
//     "States": [{"Name": "Idle", "Clip": "Pulse", "Speed": 1, "Behaviours": ["LogoTrigger"]}],
//     "Transitions": [{"From": "Idle", "To": "Buy", "Conditions": [{"Parameter": "Buy", "Mode": "If"}]},
//                     {"From": "Buy", "To": "Idle", "HasExitTime": true, "ExitTime": 1},
//                     {"From": "Any", "To": "Sell", "Conditions": [{"Parameter": "Level", "Mode": "Greater", "Threshold": 2}]}],
//     "Clips": [{"Name": "Pulse", "Length": 1, "Loop": true,
//                "Curves": [{"Path": "Icon", "Property": "Scale.x", "Keys": [[0, 1], [0.5, 1.2], [1, 1]]},
//                           {"Path": "", "Property": "Sprite", "Keys": [[0, "Icons/coin_a"], [0.5, "Icons/coin_b"]]}],
//                "Events": [{"Time": 0.5, "Function": "SunAnimationEnds", "String": "", "Float": 0, "Int": 0}]}] }
// The first state is the default when DefaultState is absent.
class AnimatorController {
public:
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    std::vector<std::shared_ptr<const AnimationClip>> Clips;
    std::string DefaultState;

    const AnimatorState* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

    // Null with a reason for malformed text. Unknown properties, states and clips
    // are left out with a warning in warnings; the rest still loads.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr,
                                                        std::vector<std::string>* warnings = nullptr);
    // assets/Resources/<path>.json; null (logged once per path) when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
};

}  // namespace engine
