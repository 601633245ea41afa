/*
 * Builds a timeline of child tweens and callbacks and plays it as a single tween. Adding a tween
 * takes it out of TweenManager, so from then on only the sequence moves it. Startup sorts the
 * elements by start time, and Render then turns each new timeline position into child positions
 * and callback calls, using shown_ to know what was crossed since the last render. Elements may be
 * added only before the start, because the sorted order is made once.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <numeric>

#include "engine/anim/TweenManager.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
// Delay plus all loops, the delay counted once: delay 0.5, duration 2 and 3 loops give 6.5.
// Endless loops (-1) count as one.
double FullLength(const Tween& tween) {
    return tween.Delay() + static_cast<double>(tween.Duration(false)) * std::max(1, tween.Loops());
}
}  // namespace

float Sequence::Element::End() const {
    return Child ? Start + static_cast<float>(FullLength(*Child)) : Start;
}

Sequence& Sequence::Create() {
    auto sequence = std::make_unique<Sequence>(Key{});
    // A new tween takes the manager's default ease, which here would warp the whole timeline on
    // top of the children's own easing.
    sequence->ease_ = Ease::Linear;
    auto& made = *sequence;
    TweenManager::Register(std::move(sequence));
    // The reference outlives the move: only the owning pointer changed hands, the object stays
    // where it is.
    return made;
}

bool Sequence::Accepts(const Tween& tween) const {
    if (killed_) return false;
    if (started_) {
        Debug::LogWarning("Sequence: elements can only be added before it starts; ignored");
        return false;
    }
    if (&tween == this || tween.killed_ || tween.nested_ || tween.started_) {
        Debug::LogWarning("Sequence: a tween that is killed, started or in another sequence can't be added; ignored");
        return false;
    }
    return true;
}

// Returns null with the timeline unchanged when the tween is refused. The pointer is good only
// until the next element is added, since the vector may reallocate.
Sequence::Element* Sequence::Add(float start, Tween& tween) {
    if (!Accepts(tween)) return nullptr;
    auto owned = TweenManager::Release(tween);
    if (!owned) {
        Debug::LogWarning("Sequence: the tween is not a live tween of the manager; ignored");
        return nullptr;
    }
    if (owned->loops_ < 0) {
        Debug::LogWarning("Sequence: an element's endless loops count as one loop");
        owned->loops_ = 1;
    }
    // Marks the child as owned: its own Kill does nothing, and Complete doesn't auto-kill it.
    owned->nested_ = true;
    owned->playing_ = true;
    elements_.push_back(Element{start < 0 ? 0 : start, std::move(owned), {}});
    duration_ = std::max(duration_, elements_.back().End());
    return &elements_.back();
}

Sequence& Sequence::Append(Tween& tween) {
    // Read before Add, which moves duration_ to the new end. Appending lengths 2 and 1 gives
    // starts 0 and 2; joining a length of 3 then also starts at 2 and stretches the total to 5.
    float start = duration_;
    if (Add(start, tween)) lastStart_ = start;
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    // lastStart_ stays as it is, so several joins in a row share one start.
    Add(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween& tween) {
    // Taken from the stored element, as Add turns a negative position into 0.
    if (Add(atPosition, tween)) lastStart_ = elements_.back().Start;
    return *this;
}

void Sequence::Shift(float seconds) {
    for (auto& element : elements_) element.Start += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
}

Sequence& Sequence::Prepend(Tween& tween) {
    if (!Accepts(tween)) return *this;
    float length = static_cast<float>(FullLength(tween));
    auto owned = TweenManager::Release(tween);
    // Leaves before Shift, so a failed release doesn't push the others back.
    if (!owned) return *this;
    Shift(length);
    if (owned->loops_ < 0) owned->loops_ = 1;
    owned->nested_ = true;
    elements_.insert(elements_.begin(), Element{0, std::move(owned), {}});
    // The next Join runs beside the prepended tween.
    lastStart_ = 0;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is no element, just a longer total; a Join after it still goes with the last
    // tween, not after the gap.
    if (!started_ && seconds > 0) duration_ += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!started_ && seconds > 0) Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(duration_, std::move(callback)); }

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (started_ || killed_) {
        Debug::LogWarning("Sequence: elements can only be added before it starts; ignored");
        return *this;
    }
    if (atPosition < 0) atPosition = 0;
    elements_.push_back(Element{atPosition, nullptr, std::move(callback)});
    duration_ = std::max(duration_, atPosition);
    return *this;
}

void Sequence::Startup() {
    order_.resize(elements_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // Stable, so elements with equal starts keep the order they were added in. Sorting indexes
    // leaves elements_ itself untouched.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return elements_[a].Start < elements_[b].Start; });
}

void Sequence::Render(float position, int /*loopIndex*/, bool backwards) {
    float at = position;
    // The ease bends time for the whole timeline, so a curve that overshoots may move it backwards
    // for a while.
    if (ease_ != Ease::Linear && duration_ > 0) at = duration_ * easing::Evaluate(ease_, position / duration_, overshoot_);
    // Going back is only played (callbacks and all) in the backward half of a yoyo; otherwise it is a rewind.
    fireElements_ = Firing() && (at >= shown_ || backwards);
    RenderElements(shown_, at);
    shown_ = at;
}

void Sequence::RenderElements(float from, float to) {
    // Kept in a local, so a callback that moves this sequence and thereby changes the flag doesn't
    // alter the rest of this pass.
    const bool fire = fireElements_;
    auto moveChild = [to, fire](Element& element) {
        Tween& child = *element.Child;
        if (child.killed_) return;
        // A child whose target is gone dies alone; the other elements play on.
        if (child.TargetLost()) return child.KillSilently();
        double length = FullLength(child);
        // The child's position includes its own delay. For a start of 2 and length 1, timeline 2.5
        // gives 0.5 and timeline 5 gives 1, so a child jumped over in one step still reaches its
        // end values.
        double local = std::clamp(static_cast<double>(to - element.Start), 0.0, length);
        child.MoveTo(local, fire);
    };
    if (to >= from) {
        for (std::size_t index : order_) {
            Element& element = elements_[index];
            if (!element.Child) {
                // A callback exactly at the new position runs now and not again next time. Since
                // shown_ begins at -1, one at time 0 is crossed by the first render.
                if (fire && from < element.Start && element.Start <= to) Invoke(element.Callback);
            } else if (to >= element.Start && !(element.Child->completed_ && to >= element.End())) {
                moveChild(element);
            }
            if (killed_) return;
        }
    } else {
        // Reversed, so where two children drive the same property the earlier one writes last and
        // its value stands.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            Element& element = elements_[*it];
            if (!element.Child) {
                // Mirrors the forward test: going from 3 to 1 runs callbacks at 2 and 1, but not
                // the one at 3, which ran on arrival.
                if (fire && to <= element.Start && element.Start < from) Invoke(element.Callback);
            } else if (element.Child->started_) {
                // A child that never started has changed nothing to take back.
                moveChild(element);
            }
            if (killed_) return;
        }
    }
}

void Sequence::OnLoopRestart() {
    // Elements go back to their start values, the later ones first.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Element& element = elements_[*it];
        if (element.Child && element.Child->started_ && !element.Child->killed_ && !element.Child->TargetLost()) {
            element.Child->MoveTo(0, false);
            element.Child->OnLoopRestart();  // a nested sequence replays its own callbacks too
        }
    }
    // Makes elements at time 0 count as not yet crossed in the next loop.
    shown_ = -1;
}

}  // namespace engine
