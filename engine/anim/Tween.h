#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts over from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // each loop continues from where the previous one ended
};

class Sequence;
class TweenManager;
template <typename T>
class Tweener;

// A timed change driven by the engine clock (TweenManager updates every live tween
// once per frame, from FramePhase::Update). A tween plays as soon as it is made;
// Pause() right after making it gives a tween that waits for Play().
//
// Tweens are owned by the manager (or by the sequence they were added to). Hold a
// Handle<Tween> to control one later: it reads null once the tween is killed.
// A tween bound to a target (SetTarget, or the DO helpers) ends silently, without
// any callback, when that target is destroyed.
class Tween : public Object {
public:
    ~Tween() override;

    // Settings: meant for the frame the tween is made in.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetDelay(float seconds);
    // loops -1 repeats forever; 0 and 1 both mean once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With auto-kill off a completed tween stays, so Restart() can play it again.
    Tween& SetAutoKill(bool autoKill);
    // True: runs on unscaled time (keeps going while the game's time scale is 0).
    Tween& SetUpdate(bool unscaledTime);
    // End values are offsets from the start values.
    Tween& SetRelative(bool relative = true);
    Tween& SetTarget(Object* target);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Control.
    Tween& Play();
    Tween& Pause();
    void TogglePause();
    // Back to the start (delay included) and playing.
    void Restart(bool includeDelay = true);
    // Back to the start values and paused.
    void Rewind();
    // Jumps to the end (end values, OnComplete). Ignored for endless loops.
    void Complete();
    // Ends the tween: with complete it first jumps to the end. OnKill runs either way.
    void Kill(bool complete = false);
    // Puts the tween at a time (delay excluded, loops included).
    void Goto(float seconds, bool andPlay = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return nested_; }
    // One loop's duration, or all loops (-1 for endless loops).
    float Duration(bool includeLoops = true) const;
    // Seconds played after the delay: of the current loop, or in all.
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    float Delay() const { return delay_; }
    Ease GetEase() const { return ease_; }
    Object* Target() const { return target_.Get(); }
    // True once a target was set and has been destroyed since.
    bool TargetLost() const { return hasTarget_ && !target_; }

    // A value tween of any type that interpolates (float, vectors, colours).
    template <typename T>
    static Tweener<T>& To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
    // A float from one value to another, reported on every step.
    static Tween& Virtual(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);

protected:
    Tween();

    // The length of one loop.
    virtual float LoopDuration() const = 0;
    // Called once, when the tween first leaves its delay: start values are read here.
    virtual void Startup() {}
    // Shows the state at a position inside one loop (0..LoopDuration, forwards time).
    virtual void Render(float position, int loopIndex, bool backwards) = 0;
    // A new loop of a restart loop begins (sequences put their elements back).
    virtual void OnLoopRestart() {}
    LoopType GetLoopType() const { return loopType_; }
    // False while the tween is put somewhere without running callbacks (rewind, restart).
    bool Firing() const { return firing_; }

    Ease ease_ = Ease::OutQuad;
    float overshoot_ = easing::DefaultOvershoot;
    bool relative_ = false;

    static void Invoke(const std::function<void()>& callback);

private:
    friend class Sequence;
    friend class TweenManager;

    // Called by the manager every frame.
    void Advance(double seconds);
    void MoveTo(double position, bool fireCallbacks);
    void KillSilently();
    void FinishKill(bool runOnKill);

    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool autoKill_ = true;
    bool unscaled_ = false;
    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool nested_ = false;
    bool hasTarget_ = false;
    bool firing_ = true;
    // Seconds since the start, delay included.
    double position_ = 0;
    int currentLoop_ = 0;
    int completedLoops_ = 0;
    Handle<Object> target_;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// How values of a type are mixed; specialise for types without + - and * float.
template <typename T>
struct TweenValue {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
};

// A tween of one value read and written through a getter and a setter.
template <typename T>
class Tweener final : public Tween {
public:
    Tweener(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue), duration_(duration < 0 ? 0 : duration) {}

    // Fixes the start value instead of reading it when the tween starts.
    Tweener& From(T startValue) {
        start_ = startValue;
        fixedStart_ = true;
        return *this;
    }
    // Changes the end value, e.g. to follow a moving point before the tween starts.
    Tweener& ChangeEndValue(T endValue) {
        end_ = endValue;
        return *this;
    }
    // Runs once the start value is known and may adjust both ends (shortest-way rotations).
    Tweener& OnStartup(std::function<void(T& start, T& end)> hook) {
        startupHook_ = std::move(hook);
        return *this;
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    float LoopDuration() const override { return duration_; }
    void Startup() override {
        if (!fixedStart_ && getter_) start_ = getter_();
        if (startupHook_) startupHook_(start_, end_);
        change_ = relative_ ? end_ : TweenValue<T>::Sub(end_, start_);
    }
    void Render(float position, int loopIndex, bool /*backwards*/) override {
        float t = duration_ > 0 ? position / duration_ : 1.0f;
        float eased = easing::Evaluate(ease_, t, overshoot_);
        T from = start_;
        if (GetLoopType() == LoopType::Incremental && loopIndex > 0) {
            for (int i = 0; i < loopIndex; ++i) from = TweenValue<T>::Add(from, change_);
        }
        T to = TweenValue<T>::Add(from, change_);
        if (setter_) setter_(TweenValue<T>::Lerp(from, to, eased));
    }

private:
    friend class Tween;
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_{};
    T change_{};
    float duration_ = 0;
    bool fixedStart_ = false;
    std::function<void(T&, T&)> startupHook_;
};

namespace detail {
Tween& RegisterTween(std::unique_ptr<Tween> tween);
}  // namespace detail

template <typename T>
Tweener<T>& Tween::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto tween = std::make_unique<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    auto& made = *tween;
    detail::RegisterTween(std::move(tween));
    return made;
}

}  // namespace engine
