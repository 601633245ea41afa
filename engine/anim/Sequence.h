#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks, itself a tween (loops, ease,
// pause, kill). Append puts a tween after everything so far, Join runs it with
// the one added last, Insert places it at a time. A tween added to a sequence
// belongs to it from then on and no longer plays on its own; its own endless
// loops count as one loop there. Elements are added in the frame the sequence is
// made: once it has started it takes no more.
class Sequence final : public Tween {
public:
    static Sequence& Create();

    Sequence& Append(Tween& tween);
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atPosition, Tween& tween);
    Sequence& Prepend(Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    int ElementCount() const { return static_cast<int>(elements_.size()); }

    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

protected:
    float LoopDuration() const override { return duration_; }
    void Render(float position, int loopIndex, bool backwards) override;
    void OnLoopRestart() override;
    void Startup() override;

private:
    struct Key {};

public:
    explicit Sequence(Key) {}

private:
    struct Element {
        float Start = 0;
        std::unique_ptr<Tween> Child;  // null for a callback
        std::function<void()> Callback;
        float End() const;
    };

    bool Accepts(const Tween& tween) const;
    Element* Add(float start, Tween& tween);
    void Shift(float seconds);
    void RenderElements(float from, float to);

    std::vector<Element> elements_;  // in the order added
    std::vector<std::size_t> order_;  // elements by start time, fixed when the sequence starts
    float duration_ = 0;
    float lastStart_ = 0;
    // Timeline position shown last; below zero before the first render of a loop.
    float shown_ = -1;
    bool fireElements_ = true;
};

}  // namespace engine
