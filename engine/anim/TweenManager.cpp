/*
 * Holds the tweens that are outside sequences and advances them from a frame hook, which Register
 * installs when it is absent. While an update walks the main list, new tweens wait in a second
 * list and released ones leave null slots, so the walk keeps its indices; the end of the update
 * compacts and merges. The operations on a target and the counts go through ForEachLive, which
 * covers both lists.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"

namespace engine {
namespace {

struct State {
    std::vector<std::unique_ptr<Tween>> tweens;
    // Made during an update; they join at its end.
    std::vector<std::unique_ptr<Tween>> added;
    // Tells Register and Release that the main list is being walked, and makes a nested Update
    // return.
    bool updating = false;
    // Expires when FrameEvents drops the hook (FrameEvents::Clear), so it is added again.
    std::weak_ptr<int> hookAlive;
    // Only meaningful while hookAlive has not expired.
    FrameEvents::Id hookId = 0;
    Ease defaultEase = Ease::OutQuad;
};

State& state() {
    static State s;
    return s;
}

void EnsureHooked() {
    auto& s = state();
    if (!s.hookAlive.expired()) return;
    // After this function returns, the hook's closure is what keeps the sentinel alive, so the
    // weak pointer expires together with the hook.
    auto sentinel = std::make_shared<int>(0);
    s.hookAlive = sentinel;
    s.hookId = FrameEvents::Add(FramePhase::Update, [sentinel] {
        TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
}

template <typename F>
void ForEachLive(F&& visit) {
    auto& s = state();
    for (auto* list : {&s.tweens, &s.added}) {
        // Indexed, with the size read again each time, because visit may run tween callbacks that
        // register tweens and make the vector reallocate.
        for (std::size_t i = 0; i < list->size(); ++i) {
            Tween* tween = (*list)[i].get();
            if (tween && tween->IsActive()) visit(*tween);
        }
    }
}

}  // namespace

Tween& TweenManager::Register(std::unique_ptr<Tween> tween) {
    auto& s = state();
    EnsureHooked();
    // Stays valid when the vectors grow, since only the owning pointers move and not the tween.
    Tween& made = *tween;
    (s.updating ? s.added : s.tweens).push_back(std::move(tween));
    return made;
}

std::unique_ptr<Tween> TweenManager::Release(Tween& tween) {
    auto& s = state();
    for (auto* list : {&s.tweens, &s.added}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& t) { return t.get() == &tween; });
        if (it == list->end()) continue;
        std::unique_ptr<Tween> owned = std::move(*it);
        // A hole while an update walks the list; compacted afterwards.
        if (s.updating && list == &s.tweens) {
            *it = nullptr;
        } else {
            // Erasing from the added list is fine even during an update, which does not walk that
            // list until its main loop is over.
            list->erase(it);
        }
        return owned;
    }
    return nullptr;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    auto& s = state();
    // A call made from a tween's callback ends here, so the list is not compacted under the outer
    // loop.
    if (s.updating) return;
    s.updating = true;
    for (std::size_t i = 0; i < s.tweens.size(); ++i) {
        Tween* tween = s.tweens[i].get();
        if (!tween || !tween->IsActive()) continue;
        tween->Advance(tween->unscaled_ ? unscaledDeltaTime : deltaTime);
    }
    s.updating = false;
    // Killed tweens stay in memory until this point, so one that is killed in its own callback
    // still exists when Advance returns.
    std::erase_if(s.tweens, [](const auto& t) { return !t || !t->IsActive(); });
    for (auto& tween : s.added) {
        if (tween && tween->IsActive()) s.tweens.push_back(std::move(tween));
    }
    s.added.clear();
}

int TweenManager::ActiveCount() {
    int count = 0;
    ForEachLive([&](Tween&) { ++count; });
    return count;
}

int TweenManager::PlayingCount() {
    int count = 0;
    ForEachLive([&](Tween& t) { count += t.IsPlaying() ? 1 : 0; });
    return count;
}

// Matches by the target's address, so a tween bound to a different component of the same game
// object is left alone.
int TweenManager::Kill(const Object& target, bool complete) {
    int count = 0;
    ForEachLive([&](Tween& t) {
        if (t.Target() == &target) {
            t.Kill(complete);
            ++count;
        }
    });
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    ForEachLive([&](Tween& t) {
        t.Kill(complete);
        ++count;
    });
    return count;
}

int TweenManager::Pause(const Object& target) {
    int count = 0;
    ForEachLive([&](Tween& t) {
        if (t.Target() == &target) {
            t.Pause();
            ++count;
        }
    });
    return count;
}

int TweenManager::Play(const Object& target) {
    int count = 0;
    ForEachLive([&](Tween& t) {
        if (t.Target() == &target) {
            t.Play();
            ++count;
        }
    });
    return count;
}

// A paused or completed tween does not count, even though it is still bound to the target.
bool TweenManager::IsTweening(const Object& target) {
    bool found = false;
    ForEachLive([&](Tween& t) { found = found || (t.Target() == &target && t.IsPlaying()); });
    return found;
}

Ease TweenManager::DefaultEase() { return state().defaultEase; }
void TweenManager::SetDefaultEase(Ease ease) { state().defaultEase = ease; }

void TweenManager::ResetForTests() {
    auto& s = state();
    s.tweens.clear();
    s.added.clear();
    s.updating = false;
    // An expired sentinel means the hook is already gone and there is nothing to remove.
    if (!s.hookAlive.expired()) FrameEvents::Remove(s.hookId);
    s.hookAlive.reset();
    s.defaultEase = Ease::OutQuad;
}

}  // namespace engine
