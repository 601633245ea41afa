#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/config/ChestTypes.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Small decorative animations of the screens; none of them touches game state.

// Starts a looping decoration at a random moment, so a row of them does not pulse in step.
class AnimationRandomiser : public engine::Component {
public:
    static constexpr float maxDuration = 1.5f;

    bool needToDelayBetweenCycles = false;
    engine::Handle<engine::Animator> animator;
    std::shared_ptr<const engine::AnimatorController> controller;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::RectTransform> rectTransform;
    float animDuration = 0;

    // Starts the first cycle after a random wait, when the image is shown.
    virtual void TryToStartAnim();

    static void Describe(engine::reflect::TypeBuilder<AnimationRandomiser>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { StopAllCoroutines(); }

private:
    float FirstClipLength();
    engine::Routine Cycles(float firstDelay);
};

// The chest of the reward popup: a copy of its template plays its animation, then the popup opens it.
class ChestAnimations {
public:
    std::string _chestPrefabPath = "Prefabs";

    // A new opening cancels the one still running (its callback never comes).
    void PlayOpening(ChestTypes chestType, engine::GameObject* parent, std::function<void()> onOpen);
    engine::Animator* CurrentAnimator() const { return _currentAnimator.Get(); }

private:
    engine::Handle<engine::Animator> _currentAnimator;
    engine::Handle<engine::Sequence> _sequence;
};

// Turns a coin or a card to its end rotation, then shows the result text, which fades after a while.
class FlipAnimation : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> blankCoin;
    std::shared_ptr<engine::Sprite> usualCoin;
    engine::Handle<engine::Text> ResultText;
    float animDuration = 0.2f;
    // Alpha 255 as the coin game has it: the text stays fully visible for a while before it fades.
    engine::Color textColor{0.4f, 0.33333334f, 0.06666667f, 255};
    engine::Color fadeColor{0.4f, 0.33333334f, 0.06666667f, 0};

    void Play(engine::RectTransform& tr, engine::Vector3 endValue, std::string text,
              std::function<void(engine::Vector3)> onNewIterationStarted, std::function<void()> onAnimDoneHandler);
    bool IsPlaying() const { return _playingAnimation; }
    engine::Image* CoinImage() const { return coinImage.Get(); }

    static void Describe(engine::reflect::TypeBuilder<FlipAnimation>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Flip(engine::Handle<engine::RectTransform> target, engine::Vector3 endValue, std::string text,
                         std::function<void(engine::Vector3)> onStep, std::function<void()> onDone);
    bool _playingAnimation = false;
    engine::Handle<engine::Image> coinImage;
};

// Collected-resource particles: they hover, then fly to their counter, faster and faster; then the object goes.
class ParticleFlow : public engine::Component {
public:
    engine::Vector3 target;
    float waitingDuration = 1;
    float duration = 1;
    float movingSpeed = 2;
    float z = -10;

    void InitializeIfNeeded();
    void Play();

    static void Describe(engine::reflect::TypeBuilder<ParticleFlow>& type);

protected:
    void Start() override { Play(); }

private:
    engine::Routine Flight();
    std::vector<engine::Particle> _particles;
    engine::Handle<engine::ParticleSystem> _system;
    bool started = false;
};

// Sizes the particle camera to the canvas.
class ParticleCameraResizer : public engine::Component {
public:
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::RectTransform> canvas;

    static void Describe(engine::reflect::TypeBuilder<ParticleCameraResizer>& type);

protected:
    void Start() override;
};

// The mask of a selected list cell, driven by progress from outside.
class PlayAlphaMaskAnim : public engine::Component {
public:
    engine::Handle<engine::Image> image;
    float progress = 0;
    engine::Vector2 baseOffset;

    void WriteMaterial();

    static void Describe(engine::reflect::TypeBuilder<PlayAlphaMaskAnim>& type);

protected:
    void OnEnable() override;
    void Update() override { WriteMaterial(); }

private:
    engine::Routine ShowAfterFirstUpdate();
    std::shared_ptr<engine::Material> _m;
};

// The buy swirl of a building cell: fades in when the cell is selected and affordable.
class PlaySwirlAlphaAnim : public engine::Component {
public:
    static constexpr float animSpeed = 0.05f;

    void ShowSwirl(bool forward, bool isShown);
    void StartAnimating() { isAnimating = true; }
    void BuyAnimationEnds() { isAnimating = false; }
    bool IsAnimating() const { return isAnimating; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fade(float target);
    engine::Handle<engine::Image> swirlImage;
    bool isAnimating = false;
};

// A random twinkle: the graphic's alpha drifts between 0 and 1 at random speeds.
class FadeImageAlpha : public engine::Component {
public:
    // Takes the graphic of its object; also done on first activation when nobody called it.
    void Init();
    void Step(float deltaTime);

protected:
    void Start() override;
    void Update() override;

private:
    float _duration = 0;
    float _alpha = 0;
    float _elapsed = 0;
    engine::Handle<engine::Graphic> _cr;
};
