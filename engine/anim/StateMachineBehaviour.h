#pragma once

namespace engine {

class Animator;

struct AnimatorStateInfo {
    const char* Name = "";
    // Seconds into the state over the clip's length (above 1 once a clip has run through).
    float NormalizedTime = 0;
    float Length = 0;
    float Speed = 1;
    bool Loop = false;
    bool IsName(const char* name) const;
};

// A script attached to a state: its hooks run as the animator enters the state,
// on every animator update while it is current, and as it leaves. Each animator
// has its own instances (made from the class names its controller lists, or added
// in code), so fields are per animator.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace engine
