/*
 * Plays an AnimatorController on a game object, one state at a time. SetController, Play, OnEnable
 * and transitions lead to EnterState, which binds the clip's curves to their targets and shows the
 * starting pose. Advance then runs the delayed OnStateEnter, moves the time, samples, fires clip
 * events, updates the state scripts and checks transitions last. Scripts and event handlers may
 * destroy the animator or change its state, so Advance looks at a handle, current_ and
 * pendingEnter_ after them and stops if anything changed. parameters_ follows the order of the
 * controller's parameter list.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

REGISTER_TEMPLATE_COMPONENT(engine::Animator);

namespace engine {
namespace {

// A function-local static is built on first use, so handlers can be registered even during static
// initialisation.
std::map<std::string, std::vector<std::function<bool(Component&, const AnimationEvent&)>>>& eventHandlers() {
    static std::map<std::string, std::vector<std::function<bool(Component&, const AnimationEvent&)>>> handlers;
    return handlers;
}

template <typename F>
void Guarded(const char* what, F&& call) {
    // State scripts and event handlers are game code: log and carry on.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Animator: ") + what + " failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Animator: ") + what + " failed");
    }
}

}  // namespace

// Compares the text, not the pointers; a null name matches nothing.
bool AnimatorStateInfo::IsName(const char* name) const { return name && std::strcmp(Name, name) == 0; }

// Handlers are shared by all animators, and several may stand under one function name; Dispatch
// runs them in order of registration.
void Animator::AddEventHandler(const std::string& function, EventHandler handler) {
    eventHandlers()[function].push_back(std::move(handler));
}

void Animator::ClearEventHandlersForTests() { eventHandlers().clear(); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Everything tied to the old controller goes: bindings_ points into its clips, and behaviours_
    // is keyed by its state indices. Scripts added through AddBehaviour are dropped too, so they
    // must be added after this call.
    parameters_.clear();
    behaviours_.clear();
    bindings_.clear();
    // With no current state, the EnterState below sends no OnStateExit for a state of the old
    // controller.
    current_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->Parameters) {
        // One value is pushed for each controller parameter, in the same order; ParameterIndex and
        // ConditionsHold depend on the shared index. All types are held as a float, a bool as 1 or
        // 0.
        Parameter value;
        if (p.Type == AnimatorParameterType::Float) value.Value = p.DefaultFloat;
        if (p.Type == AnimatorParameterType::Int) value.Value = static_cast<float>(p.DefaultInt);
        if (p.Type == AnimatorParameterType::Bool) value.Value = p.DefaultBool ? 1.0f : 0.0f;
        parameters_.push_back(value);
    }
    MakeBehaviours();
    // An inactive animator is left without a state here; OnEnable enters the default one.
    if (IsActiveAndEnabled()) EnterState(controller_->StateIndex(controller_->DefaultState), 0);
}

void Animator::Describe(reflect::TypeBuilder<Animator>& type) {
    type.Property("Controller", &Animator::ControllerPath, &Animator::SetControllerPath)
        .Property("Speed", &Animator::Speed, &Animator::SetSpeed)
        .Property("Enabled", &Component::Enabled, &Component::SetEnabled);
}

void Animator::SetControllerPath(const std::string& path) {
    controllerPath_ = path;
    // An empty path takes the controller away.
    SetController(path.empty() ? nullptr : AnimatorController::Load(path));
}

void Animator::MakeBehaviours() {
    for (std::size_t i = 0; i < controller_->States.size(); ++i) {
        for (const auto& name : controller_->States[i].Behaviours) {
            // Each animator makes its own script objects, so their fields are not shared between
            // objects using the same controller. An unknown class costs a warning and only that
            // script.
            auto behaviour = reflect::ClassRegistry<StateMachineBehaviour>::Create(name);
            if (!behaviour) {
                Debug::LogWarning("Animator on '" + Name() + "': no state script class '" + name + "'");
                continue;
            }
            behaviours_[static_cast<int>(i)].push_back(std::move(behaviour));
        }
    }
}

void Animator::AddBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    int index = controller_ ? controller_->StateIndex(state) : -1;
    // On a refusal the script passed in is destroyed, since this method owns it by then.
    if (index < 0 || !behaviour) {
        Debug::LogWarning("Animator.AddBehaviour on '" + Name() + "': no state '" + std::string(state) + "'");
        return;
    }
    behaviours_[index].push_back(std::move(behaviour));
}

std::vector<StateMachineBehaviour*> Animator::BehavioursOf(int state) const {
    // A separate list, so a script that adds another one during its call does not disturb the
    // caller's loop; the new one joins from the next call on.
    std::vector<StateMachineBehaviour*> list;
    auto it = behaviours_.find(state);
    if (it != behaviours_.end()) {
        for (const auto& b : it->second) list.push_back(b.get());
    }
    return list;
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const {
    if (controller_) {
        for (std::size_t i = 0; i < controller_->Parameters.size(); ++i) {
            const auto& p = controller_->Parameters[i];
            // Name and type must both match: a bool parameter asked for through SetTrigger counts
            // as missing.
            if (p.Name == name && p.Type == type) return static_cast<int>(i);
        }
    }
    // The key joins call and name, so each wrong use is logged once per animator instead of every
    // frame.
    std::string key = std::string(call) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Debug::LogWarning("Animator." + std::string(call) + " on '" + Name() + "': no such parameter '" + std::string(name) + "'");
    }
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition uses it up or ResetTrigger clears it.
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) parameters_[i].Value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) parameters_[i].Value = 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "GetTrigger");
    return i >= 0 && parameters_[i].Value != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) parameters_[i].Value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && parameters_[i].Value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) parameters_[i].Value = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[i].Value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, so whole numbers beyond 16,777,216 may be rounded.
    if (int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) parameters_[i].Value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(parameters_[i].Value) : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        std::string key = "Play:" + std::string(state);
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            Debug::LogWarning("Animator.Play on '" + Name() + "': no state '" + std::string(state) + "'");
        }
        return;
    }
    // Playing the current state restarts it. The time is a share of the clip: 0.5 of a clip of 2
    // seconds starts at 1 second.
    EnterState(index, normalizedTime);
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->StateIndex(state) >= 0; }

const std::string& Animator::CurrentStateName() const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string none;
    return controller_ && current_ >= 0 ? controller_->States[current_].Name : none;
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::AnimationClips() const {
    static const std::vector<std::shared_ptr<const AnimationClip>> none;
    return controller_ ? controller_->Clips : none;
}

float Animator::NormalizedTime() const {
    if (!controller_ || current_ < 0) return 0;
    const auto& clip = controller_->States[current_].Clip;
    // A state without a running length counts as finished, so exit times up to 1 are met at once.
    if (!clip || clip->Length <= 0) return 1;
    // Not wrapped for loops: 2.5 means halfway through the third cycle.
    return static_cast<float>(std::max(0.0, time_) / clip->Length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || current_ < 0) return info;
    const AnimatorState& state = controller_->States[current_];
    // Points into the controller's own string, so the info must not be kept longer than the
    // controller.
    info.Name = state.Name.c_str();
    info.NormalizedTime = NormalizedTime();
    info.Length = state.Clip ? state.Clip->Length : 0;
    info.Speed = state.Speed;
    info.Loop = state.Clip && state.Clip->Loop;
    return info;
}

void Animator::EnterState(int index, float normalizedTime) {
    if (!controller_ || index < 0) return;
    Handle<Animator> self(this);
    // While pendingEnter_ is set, the scripts of the current state have not had OnStateEnter, so
    // they get no OnStateExit either. A state replaced before its first Advance passes unnoticed
    // by its scripts.
    if (current_ >= 0 && !pendingEnter_) {
        auto info = GetCurrentAnimatorStateInfo();
        for (auto* b : BehavioursOf(current_)) {
            Guarded("OnStateExit", [&] { b->OnStateExit(*this, info); });
            // The script may have destroyed this animator; no member may be touched after that.
            if (!self) return;
        }
    }
    current_ = index;
    const auto& clip = controller_->States[index].Clip;
    float length = clip ? clip->Length : 0;
    // Without a clip the length is 0, so the state starts at 0 whatever share was asked for.
    time_ = std::max(0.0f, normalizedTime) * length;
    // Events at the starting time still fire on the first update.
    includeStart_ = true;
    // OnStateEnter waits for the next Advance, so a script that changes state on entry does not
    // nest one entry in another.
    pendingEnter_ = true;
    // Bind has to come first, because Sample writes through bindings_. Sampling right away shows
    // the new pose before the first update.
    Bind();
    Sample(static_cast<float>(std::max(0.0, time_)));
}

void Animator::OnEnable() {
    // Enabling again restarts at the default state, while the parameters keep their values.
    if (controller_) EnterState(controller_->StateIndex(controller_->DefaultState), 0);
}

void Animator::Update() { Advance(Time::DeltaTime()); }

void Animator::Advance(float seconds) {
    if (!controller_ || current_ < 0) return;
    Handle<Animator> self(this);
    const int state = current_;
    if (pendingEnter_) {
        // Cleared before the scripts run, so finding it set afterwards means that one of them
        // entered a state.
        pendingEnter_ = false;
        auto info = GetCurrentAnimatorStateInfo();
        for (auto* b : BehavioursOf(state)) {
            Guarded("OnStateEnter", [&] { b->OnStateEnter(*this, info); });
            // Entering the same state again leaves current_ equal; only pendingEnter_ reveals it.
            if (!self || current_ != state || pendingEnter_) return;
        }
    }
    const AnimatorState& s = controller_->States[state];
    double from = time_;
    // Both speeds multiply: 2 on the animator and 0.5 on the state play at normal pace. A negative
    // product runs backwards, and time_ may then fall below 0, which is why sampling clamps it.
    time_ += static_cast<double>(seconds) * speed_ * s.Speed;
    if (s.Clip) {
        // The pose is set before events fire, so handlers see the object as it is at the new time.
        Sample(static_cast<float>(std::max(0.0, time_)));
        FireEvents(from, time_);
        if (!self || current_ != state || pendingEnter_) return;
    }
    // Taken afresh, because the time has moved since OnStateEnter got its copy.
    auto info = GetCurrentAnimatorStateInfo();
    for (auto* b : BehavioursOf(state)) {
        Guarded("OnStateUpdate", [&] { b->OnStateUpdate(*this, info); });
        if (!self || current_ != state || pendingEnter_) return;
    }
    // Being last, this can already act on triggers that events and scripts set during the same
    // step.
    CheckTransitions();
}

void Animator::FireEvents(double from, double to) {
    const auto& clip = controller_->States[current_].Clip;
    const bool includeStart = includeStart_;
    includeStart_ = false;
    // Playing backwards or standing still fires no events.
    if (!clip || clip->Events.empty() || to <= from) return;
    const double length = clip->Length;
    Handle<Animator> self(this);
    const int state = current_;
    int firstCycle = 0, lastCycle = 0;
    // For a loop the step may span several cycles. With a length of 2 and a step from 1.9 to 4.1,
    // cycles 0 to 2 are searched: an event at 0.5 fires once, at 2.5, and one at 0 fires twice, at
    // 2 and 4.
    if (clip->Loop && length > 0) {
        firstCycle = static_cast<int>(std::floor(std::max(0.0, from) / length));
        // The limit bounds the work when a step is huge beside the clip's length; events of later
        // cycles are passed over.
        lastCycle = std::min(firstCycle + 100, static_cast<int>(std::floor(to / length)));
    }
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const auto& event : clip->Events) {
            double at = cycle * length + event.Time;
            // The step excludes its start and includes its end, so an event on the border of two
            // steps fires in the first only. includeStart makes the exception for the step after
            // an entry, whose start no earlier step covered.
            if ((at > from || (includeStart && at == from)) && at <= to) {
                Dispatch(event);
                // After a change of state the clip being walked is no longer the one playing, so
                // its remaining events are dropped.
                if (!self || current_ != state || pendingEnter_) return;
            }
        }
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    auto it = eventHandlers().find(event.Function);
    bool handled = false;
    if (it != eventHandlers().end()) {
        Handle<Animator> self(this);
        GameObject& go = GetGameObject();
        auto handlers = it->second;  // a handler may register more
        // The count is read again on each pass, since a handler may add or remove components.
        for (int i = 0; i < go.ComponentCount(); ++i) {
            Component* component = go.GetComponentAt(i);
            Handle<Component> alive(component);
            for (const auto& handler : handlers) {
                // A handler may destroy the component it was given; the remaining handlers must
                // not receive it.
                if (!alive) break;
                // The handler stands left of ||, so it runs even when an earlier one has already
                // reported success. One that throws leaves handled as it was.
                Guarded("clip event", [&] { handled = handler(*component, event) || handled; });
                if (!self) return;
            }
        }
    }
    // The event counts as received when at least one handler returned true for some component.
    if (!handled) {
        std::string key = "Event:" + event.Function;
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            Debug::LogWarning("Animator on '" + Name() + "': no receiver for clip event '" + event.Function + "'");
        }
    }
}

// All conditions must hold; a transition without any holds at once, leaving its exit time as the
// only brake.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const auto& c : transition.Conditions) {
        const AnimatorParameter* p = controller_->FindParameter(c.Parameter);
        // A condition on an unknown parameter blocks its transition.
        if (!p) return false;
        // The pointer's distance from the start of the list is the parameter's index, which
        // parameters_ shares.
        float value = parameters_[p - controller_->Parameters.data()].Value;
        switch (c.Mode) {
            case ConditionMode::If: if (value == 0) return false; break;
            case ConditionMode::IfNot: if (value != 0) return false; break;
            // Written as a negated comparison, so a NaN value fails here and under Less.
            case ConditionMode::Greater: if (!(value > c.Threshold)) return false; break;
            case ConditionMode::Less: if (!(value < c.Threshold)) return false; break;
            case ConditionMode::Equals: if (value != c.Threshold) return false; break;
            case ConditionMode::NotEqual: if (value == c.Threshold) return false; break;
        }
    }
    return true;
}

// Takes at most one transition per call; within each of the two groups, the first match in
// controller order wins.
bool Animator::CheckTransitions() {
    const std::string& currentName = controller_->States[current_].Name;
    auto consider = [&](const AnimatorTransition& t) {
        // The time is not wrapped, so on a looping clip an exit time of 0.75 holds from there on,
        // at any point of later cycles.
        if (t.HasExitTime && NormalizedTime() < t.ExitTime) return false;
        return ConditionsHold(t);
    };
    const AnimatorTransition* chosen = nullptr;
    // Transitions from any state come first.
    for (const auto& t : controller_->Transitions) {
        // An empty From marks a transition open to every state.
        if (!t.From.empty()) continue;
        bool hasTrigger = std::any_of(t.Conditions.begin(), t.Conditions.end(), [&](const AnimatorCondition& c) {
            const auto* p = controller_->FindParameter(c.Parameter);
            return p && p->Type == AnimatorParameterType::Trigger;
        });
        // Without a trigger to use up, it would re-enter its own state every frame.
        if (t.To == currentName && !hasTrigger) continue;
        if (consider(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : controller_->Transitions) {
            if (t.From == currentName && consider(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return false;
    // Only the triggers of the chosen transition are used up; others stay set for later. This
    // comes before EnterState, so a trigger set again by an OnStateExit script is not lost.
    for (const auto& c : chosen->Conditions) {
        const auto* p = controller_->FindParameter(c.Parameter);
        if (p && p->Type == AnimatorParameterType::Trigger) parameters_[p - controller_->Parameters.data()].Value = 0;
    }
    EnterState(controller_->StateIndex(chosen->To), 0);
    return true;
}

// Targets are looked up once per entry, so a child added or renamed later is found only when a
// state is next entered. A missing child loses its own curve and the others still play.
void Animator::Bind() {
    bindings_.clear();
    const auto& clip = controller_->States[current_].Clip;
    if (!clip) return;
    for (const auto& curve : clip->Curves) {
        GameObject* target = curve.Path.empty() ? &GetGameObject() : GetGameObject().FindChild(curve.Path);
        if (!target) {
            std::string key = "Path:" + curve.Path;
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(key);
                Debug::LogWarning("Animator on '" + Name() + "': clip '" + clip->Name + "' animates a missing child '" + curve.Path + "'");
            }
            continue;
        }
        // The curve pointer stays good because controller_ holds the clip; the target may be
        // destroyed at any time, hence a handle.
        bindings_.push_back({&curve, Handle<GameObject>(target)});
    }
}

std::shared_ptr<Sprite> Animator::SpriteFor(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second;
    auto sprite = Resources::Load<Sprite>(path);
    // A failed load is remembered as well, so a missing sprite is not looked for again on each
    // frame.
    sprites_[path] = sprite;
    return sprite;
}

void Animator::Sample(float time) {
    if (!controller_ || current_ < 0) return;
    const auto& clip = controller_->States[current_].Clip;
    if (!clip) return;
    float t = time;
    if (clip->Loop && clip->Length > 0) {
        // With a length of 2, time 3 shows 1, while time 4 leaves a remainder of 0 and is set to 2
        // below; only time 0 itself shows the start.
        t = std::fmod(time, clip->Length);
        // The last frame of a cycle shows the end, not the start of the next.
        if (t == 0 && time > 0) t = clip->Length;
    } else {
        // A clip that does not loop holds its last pose.
        t = std::min(time, clip->Length);
    }
    for (const auto& binding : bindings_) {
        GameObject* go = binding.Target.Get();
        // The target was destroyed after Bind; the other bindings go on.
        if (!go) continue;
        const AnimationCurve& curve = *binding.Curve;
        float value = curve.Evaluate(t);
        // These helpers do nothing when the object lacks the component. The cases using them read
        // the whole value, change one part and write it back, so separate curves for x and y do
        // not wipe out each other.
        auto withRect = [go](auto&& change) {
            if (RectTransform* rect = RectTransform::Of(*go)) change(*rect);
        };
        auto withGraphic = [go](auto&& change) {
            if (Graphic* g = go->GetComponent<Graphic>()) change(*g);
        };
        switch (curve.Property) {
            case AnimatedProperty::Alpha:
                // The canvas group is used only when the object has no graphic; CanvasGroup.Alpha
                // addresses it directly.
                if (Graphic* g = go->GetComponent<Graphic>()) {
                    g->SetAlpha(value);
                } else if (CanvasGroup* group = go->GetComponent<CanvasGroup>()) {
                    group->SetAlpha(value);
                }
                break;
            case AnimatedProperty::CanvasGroupAlpha:
                if (CanvasGroup* group = go->GetComponent<CanvasGroup>()) group->SetAlpha(value);
                break;
            case AnimatedProperty::ColorR: withGraphic([&](Graphic& g) { Color c = g.GetColor(); c.r = value; g.SetColor(c); }); break;
            case AnimatedProperty::ColorG: withGraphic([&](Graphic& g) { Color c = g.GetColor(); c.g = value; g.SetColor(c); }); break;
            case AnimatedProperty::ColorB: withGraphic([&](Graphic& g) { Color c = g.GetColor(); c.b = value; g.SetColor(c); }); break;
            case AnimatedProperty::ColorA: withGraphic([&](Graphic& g) { Color c = g.GetColor(); c.a = value; g.SetColor(c); }); break;
            case AnimatedProperty::ScaleX: withRect([&](RectTransform& r) { auto s = r.LocalScale(); s.x = value; r.SetLocalScale(s); }); break;
            case AnimatedProperty::ScaleY: withRect([&](RectTransform& r) { auto s = r.LocalScale(); s.y = value; r.SetLocalScale(s); }); break;
            case AnimatedProperty::ScaleZ: withRect([&](RectTransform& r) { auto s = r.LocalScale(); s.z = value; r.SetLocalScale(s); }); break;
            case AnimatedProperty::PositionX: withRect([&](RectTransform& r) { auto p = r.AnchoredPosition3D(); p.x = value; r.SetAnchoredPosition3D(p); }); break;
            case AnimatedProperty::PositionY: withRect([&](RectTransform& r) { auto p = r.AnchoredPosition3D(); p.y = value; r.SetAnchoredPosition3D(p); }); break;
            case AnimatedProperty::PositionZ: withRect([&](RectTransform& r) { auto p = r.AnchoredPosition3D(); p.z = value; r.SetAnchoredPosition3D(p); }); break;
            case AnimatedProperty::RotationX: withRect([&](RectTransform& r) { auto e = r.LocalEulerAngles(); e.x = value; r.SetLocalEulerAngles(e); }); break;
            case AnimatedProperty::RotationY: withRect([&](RectTransform& r) { auto e = r.LocalEulerAngles(); e.y = value; r.SetLocalEulerAngles(e); }); break;
            case AnimatedProperty::RotationZ: withRect([&](RectTransform& r) { auto e = r.LocalEulerAngles(); e.z = value; r.SetLocalEulerAngles(e); }); break;
            case AnimatedProperty::FillAmount:
                if (Image* image = go->GetComponent<Image>()) image->SetFillAmount(value);
                break;
            case AnimatedProperty::Active:
                // Calls SetActive only on a change, not on every frame.
                if (go->ActiveSelf() != (value >= 0.5f)) go->SetActive(value >= 0.5f);
                break;
            case AnimatedProperty::Sprite:
                if (Image* image = go->GetComponent<Image>()) {
                    // Uses the wrapped time t, so sprites restart with each cycle.
                    const Keyframe* key = curve.KeyAt(t);
                    auto sprite = key ? SpriteFor(key->Text) : nullptr;
                    // A key with an empty path gives null and so clears the image; an unchanged
                    // sprite is not set again.
                    if (sprite != image->GetSprite()) image->SetSprite(std::move(sprite));
                }
                break;
        }
    }
}

}  // namespace engine
