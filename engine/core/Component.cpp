/*
 * Runs a component's enable state, its coroutines and its one-time injection. Changes to the
 * enabled flag go through RefreshLive, which compares the wanted state with live_, calls OnEnable
 * or OnDisable on a change, and keeps the World's start and update lists in step. Each coroutine's
 * state is shared between routines_ and the scheduler, with Host pointing back here until it is
 * stopped.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Normally already done by destruction; this covers objects freed with their scene.
    detail::World::Get().Unlist(*this);
    StopAllCoroutines();
    MarkDead();
}

const std::string& Component::Name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    const bool should = enabled_ && awoken_ && !destroying_ && gameObject_ && gameObject_->ActiveInHierarchy();
    if (should == live_) return;
    detail::InCascade([&] {
        auto& world = detail::World::Get();
        if (should) {
            // Set before the callback, so that an OnEnable that disables its own component is seen
            // as a change and gets its OnDisable.
            live_ = true;
            detail::SafeCall("OnEnable", *this, [this] { OnEnable(); });
            if (!live_) return;  // OnEnable turned it off again
            // A component that has already started goes straight back to updates, so Start isn't
            // run a second time.
            if (started_) {
                world.ListForUpdate(*this);
            } else {
                world.ListForStart(*this);
            }
        } else {
            live_ = false;
            world.Unlist(*this);
            detail::SafeCall("OnDisable", *this, [this] { OnDisable(); });
        }
    });
}

void Component::Attach(GameObject& owner, Injector injector) {
    gameObject_ = &owner;
    injector_ = injector;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroying_) {
        Debug::LogWarning("Routine not started: '" + Name() + "' is inactive or being destroyed");
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->Host = this;
    auto frame = routine.Release();
    frame.promise().State = state.get();
    state->Stack.push_back(frame);
    // Finished routines are cleared out here, so the list doesn't grow with each start.
    std::erase_if(routines_, [](const auto& r) { return r->Done; });
    // Stored before StartRoutine runs the first step, so a StopAllCoroutines call inside that step
    // finds it.
    routines_.push_back(state);
    detail::StartRoutine(state);
    return RoutineHandle(state);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    auto state = handle.state_.lock();
    // Ignores an expired handle and one that belongs to another component.
    if (!state || state->Host != this) return;
    ForgetRoutine(state.get());
    state->Host = nullptr;
    detail::StopRoutine(*state);
}

void Component::StopAllCoroutines() {
    // The list is emptied first, so the loop walks its own copy even if stopping a routine leads
    // back to routines_.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& state : routines) {
        state->Host = nullptr;
        detail::StopRoutine(*state);
    }
}

std::size_t Component::RunningCoroutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
        return !r->Done && !r->StopRequested;
    }));
}

void Component::ForgetRoutine(detail::RoutineState* state) {
    std::erase_if(routines_, [state](const auto& r) { return r.get() == state; });
}

void Component::Inject(IResolver& resolver) {
    if (injected_ || !injector_) return;
    injector_(*this, resolver);
    // Set after the injector returns; if it throws, a later Inject tries again.
    injected_ = true;
}

}  // namespace engine
