#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/Ease.h"

namespace engine {

class Object;
class Tween;

// Owns and updates every tween that is not part of a sequence. It hooks itself
// into the frame loop (FramePhase::Update) when the first tween is made, and
// again after FrameEvents::Clear.
class TweenManager {
public:
    // Every live tween moves on by the frame's scaled or unscaled delta. Tweens
    // made while this runs start on the next call.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Live tweens (killed ones are gone, completed ones without auto-kill count).
    static int ActiveCount();
    static int PlayingCount();
    // Kills every tween bound to the target; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // Pause or play every tween bound to the target.
    static int Pause(const Object& target);
    static int Play(const Object& target);
    static bool IsTweening(const Object& target);

    // The ease of tweens that are not given one.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Tests: drops every tween without callbacks, the hook and the default ease.
    static void ResetForTests();

    // Engine use.
    static Tween& Register(std::unique_ptr<Tween> tween);
    // Hands a tween over to a sequence; null when the manager does not hold it.
    static std::unique_ptr<Tween> Release(Tween& tween);
};

}  // namespace engine
