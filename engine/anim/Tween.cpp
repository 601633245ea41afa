/*
 * Drives a tween's life: settings, playback control, loops, callbacks and death. Advance,
 * Complete, Goto, Restart and Rewind all go through MoveTo, which turns an absolute position,
 * delay included, into a loop and a place within it, then calls the virtual Render. Callbacks run
 * in the midst of this and may kill the tween, so killed_ is tested again before work goes on.
 * FinishKill sets that flag, and nothing here takes it back.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/anim/TweenManager.h"
#include "engine/core/Debug.h"

namespace engine {

namespace detail {
Tween& RegisterTween(std::unique_ptr<Tween> tween) { return TweenManager::Register(std::move(tween)); }
}  // namespace detail

// The default ease is read once, at creation; changing it later leaves existing tweens alone.
Tween::Tween() : ease_(TweenManager::DefaultEase()) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Drops an overshoot set earlier, so the two overloads don't mix.
    overshoot_ = easing::DefaultOvershoot;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Every negative count is stored as -1, the mark for endless that other code tests with < 0; 0
    // becomes one loop.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    target_ = Handle<Object>(target);
    // Keeps a tween that was given no target apart from one that had a target.
    hasTarget_ = target != nullptr;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Each event holds one callback: setting another replaces it, it doesn't add to it.
    onStart_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return *this;
}

Tween& Tween::Play() {
    // Doesn't revive a killed tween, nor rerun a completed one: Advance ignores that until Restart
    // or Rewind clears completed_.
    if (!killed_) playing_ = true;
    return *this;
}

Tween& Tween::Pause() {
    playing_ = false;
    return *this;
}

void Tween::TogglePause() { playing_ = !playing_; }

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    if (TargetLost()) return KillSilently();
    // Moves back silently. started_ stays set, so a tween that has already begun runs neither
    // Startup nor its OnStart callback again.
    MoveTo(0, false);
    OnLoopRestart();
    completed_ = false;
    playing_ = true;
    // Position 0 lies before the delay, so leaving the delay out means jumping straight to its
    // end.
    if (!includeDelay && delay_ > 0) MoveTo(delay_, true);
}

void Tween::Rewind() {
    if (killed_) return;
    if (TargetLost()) return KillSilently();
    MoveTo(0, false);
    OnLoopRestart();
    completed_ = false;
    // Stays at the start until Play, and any delay then runs again.
    playing_ = false;
}

void Tween::Complete() {
    // Endless loops have no end to go to, so the call is ignored.
    if (killed_ || completed_ || loops_ < 0) return;
    if (TargetLost()) return KillSilently();
    MoveTo(delay_ + static_cast<double>(Duration(true)), true);
    // An element of a sequence is kept, since a rewind or another loop of the sequence needs it
    // again.
    if (!killed_ && autoKill_ && !nested_) FinishKill(true);
}

void Tween::Kill(bool complete) {
    // An element of a sequence lives and dies with its sequence.
    if (killed_ || nested_) return;
    if (complete) Complete();
    // Complete may already have killed the tween through auto-kill or a callback; the test keeps
    // OnKill from running twice.
    if (!killed_) FinishKill(true);
}

void Tween::Goto(float seconds, bool andPlay) {
    if (killed_) return;
    if (TargetLost()) return KillSilently();
    if (seconds < 0) seconds = 0;
    // The time counts from the end of the delay and runs across loops: with loops of 2 s, Goto(5)
    // lands 1 s into the third.
    MoveTo(delay_ + static_cast<double>(seconds), true);
    playing_ = andPlay;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return LoopDuration();
    // -1 stands for endless; callers must test for it before doing arithmetic.
    if (loops_ < 0) return -1;
    return LoopDuration() * static_cast<float>(std::max(1, loops_));
}

float Tween::Elapsed(bool includeLoops) const {
    double t = std::max(0.0, position_ - delay_);
    if (includeLoops) return static_cast<float>(t);
    if (completed_) return LoopDuration();
    // Takes off the loops already passed: position 5.5, delay 0.5 and length 2 give 5 with loops
    // and 1 within the third loop.
    return static_cast<float>(t - static_cast<double>(currentLoop_) * LoopDuration());
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    float whole = includeLoops ? Duration(true) : LoopDuration();
    // Covers zero length and the -1 of endless loops, where there is nothing to divide by: 1 once
    // started, 0 before.
    if (whole <= 0) return completed_ || started_ ? 1.0f : 0.0f;
    return std::clamp(Elapsed(includeLoops) / whole, 0.0f, 1.0f);
}

Tween& Tween::Virtual(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
    return To<float>([from] { return from; }, std::move(onVirtualUpdate), to, duration).From(from);
}

void Tween::Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    // Game code: a throwing callback is logged, and the tween goes on.
    try {
        auto copy = callback;  // the callback may replace itself
        copy();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Tween callback failed: unknown exception");
    }
}

void Tween::Advance(double seconds) {
    if (killed_ || !playing_ || completed_) return;
    if (TargetLost()) return KillSilently();
    MoveTo(position_ + seconds, true);
    // Without auto-kill the completed tween stays alive and idle, ready for Restart.
    if (!killed_ && completed_ && autoKill_) FinishKill(true);
}

void Tween::KillSilently() {
    if (killed_) return;
    // OnKill is left out: this path serves tweens whose target is gone, which the callback might
    // still use.
    FinishKill(false);
}

void Tween::FinishKill(bool runOnKill) {
    // Set before OnKill runs, so a Kill from inside that callback returns at once.
    killed_ = true;
    playing_ = false;
    MarkDead();
    if (runOnKill) Invoke(onKill_);
}

void Tween::MoveTo(double position, bool fire) {
    if (killed_) return;
    // Written this way round so that NaN also becomes 0.
    if (!(position > 0)) position = 0;
    firing_ = fire;
    const double loopLength = LoopDuration();
    const bool endless = loops_ < 0;
    const int loops = endless ? -1 : std::max(1, loops_);
    // Must be compared before position_ is overwritten on the next line.
    const bool backwardsMove = position < position_;
    position_ = position;

    auto renderLoop = [this, loopLength](int loop, double inLoop) {
        // Odd loops of a yoyo run from end to start: with length 2, 0.5 s into loop 1 shows 1.5.
        bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
        double at = backwards ? loopLength - inLoop : inLoop;
        Render(static_cast<float>(at), loop, backwards);
    };

    if (position_ < delay_) {
        // Moving back into the delay shows the start values once; a tween that hasn't started yet
        // has nothing to show.
        if (started_ && backwardsMove) {
            currentLoop_ = completedLoops_ = 0;
            completed_ = false;
            renderLoop(0, 0);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        // Runs once, when the delay is first passed, and before OnStart, so that callback sees a
        // tween already set up.
        Startup();
        if (fire) Invoke(onStart_);
        if (killed_) return;
    }

    const double t = position_ - delay_;
    int loop = 0;
    double inLoop = 0;
    bool finishing = false;
    if (loopLength <= 0) {
        // Zero length would divide by zero below: a finite tween finishes at once on its last
        // loop, an endless one stays in loop 0.
        finishing = !endless;
        loop = endless ? 0 : loops - 1;
    } else if (!endless && t >= loopLength * loops) {
        finishing = true;
        loop = loops - 1;
        inLoop = loopLength;
    } else {
        // For length 2 and t = 5, whole is 2 and inLoop is 1.
        double whole = std::floor(t / loopLength);
        // Capped before the cast, as a double too large for int has no defined result.
        loop = whole > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() / 2 : static_cast<int>(whole);
        inLoop = t - whole * loopLength;
    }

    if (backwardsMove || loop < currentLoop_) {
        // Going back jumps straight to the loop; the loops in between are neither rendered nor
        // reported.
        currentLoop_ = completedLoops_ = loop;
        completed_ = false;
    }
    // Each loop passed on the way is finished, so sequences run its callbacks.
    int passes = 0;
    while (currentLoop_ < loop) {
        // A huge step over short loops would stall the frame, so after 1000 passes the rest are
        // skipped along with their OnStepComplete calls.
        if (++passes > 1000) {
            currentLoop_ = completedLoops_ = loop;
            if (loopType_ == LoopType::Restart) OnLoopRestart();
            break;
        }
        // Shown at its very end first, so a long frame can't leave out the final values or a
        // sequence's last callbacks.
        renderLoop(currentLoop_, loopLength);
        if (killed_) return;
        ++completedLoops_;
        if (fire) Invoke(onStepComplete_);
        if (killed_) return;
        ++currentLoop_;
        // Just for Restart: a yoyo goes on from where the loop ended, so resetting it would make
        // it jump.
        if (loopType_ == LoopType::Restart) OnLoopRestart();
    }
    renderLoop(loop, inLoop);
    if (killed_) return;
    if (fire) Invoke(onUpdate_);
    if (killed_) return;
    // Moving past the end again doesn't repeat the final callbacks; only a backward move, Restart
    // or Rewind arms them again.
    if (finishing && !completed_) {
        completed_ = true;
        completedLoops_ = loops;
        // The last loop is reported here, not in the loop above, which stops short of it;
        // OnStepComplete thus comes before OnComplete.
        if (fire) Invoke(onStepComplete_);
        if (killed_) return;
        if (fire) Invoke(onComplete_);
    }
}

}  // namespace engine
