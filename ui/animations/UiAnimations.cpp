/*
 * Small, separate animation components for the interface: idle loops, chest, coin and particle
 * effects, a mask and two alpha fades. They share little beyond two maths helpers, and the common
 * pattern is that Awake, Start or an enable hook prepares the state and a coroutine or Update then
 * moves it frame by frame. Coroutines ask their handles again after a wait instead of keeping raw
 * pointers across it. A missing component mostly means that the step concerned is left out.
 */
#include "ui/animations/UiAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/services/ResLoader.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    // Clamping lets callers pass a multiple of the frame time: a very long frame lands on b
    // instead of going beyond it.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// ---------------------------------------------------------------- AnimationRandomiser

void AnimationRandomiser::Awake() {
    // Each handle is looked up only if it is still empty, so one that was set beforehand is kept.
    engine::GameObject& self = GetGameObject();
    if (!animator) animator = engine::Handle<engine::Animator>(self.GetComponent<engine::Animator>());
    if (!image) image = engine::Handle<engine::Image>(self.GetComponent<engine::Image>());
    if (!rectTransform) rectTransform = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(self));
    if (animator) controller = animator->Controller();
}

void AnimationRandomiser::OnEnable() {
    // The animator stays off until Cycles has waited out its random delay; otherwise objects
    // enabled together would start in step.
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    TryToStartAnim();
}

// Returns 0 for a missing controller, an empty clip list or a null first clip, and both callers
// accept that. The controller is fetched here again if Awake found none.
float AnimationRandomiser::FirstClipLength() {
    if (!controller && animator) controller = animator->Controller();
    if (!controller || controller->Clips.empty() || !controller->Clips.front()) return 0;
    return controller->Clips.front()->Length;
}

void AnimationRandomiser::TryToStartAnim() {
    engine::Image* shown = image.Get();
    if (!shown || !shown->Enabled()) return;
    // Ends the loop of an earlier start, so two of them never drive the same animator.
    StopAllCoroutines();
    animDuration = FirstClipLength();
    // The delay is capped by both lengths: a clip of 2 s with a maxDuration of 5 starts somewhere
    // within 2 s. A length of 0 means no delay.
    StartCoroutine(Cycles(engine::Random::Range(0.0f, std::min(animDuration, maxDuration))));
}

// Endless by design; it ends when the animator handle comes back empty or when the coroutines are
// stopped. The clip length is read again on each pass, so a changed controller is followed from
// the next cycle.
engine::Routine AnimationRandomiser::Cycles(float firstDelay) {
    co_await engine::WaitForSeconds(firstDelay);
    while (true) {
        engine::Animator* a = animator.Get();
        if (!a) co_return;
        a->SetEnabled(true);
        animDuration = FirstClipLength();
        a->SetSpeed(1);
        // A clip of no length would spin here every frame: wait a frame at least.
        if (animDuration > 0)
            co_await engine::WaitForSeconds(animDuration);
        else
            co_await engine::NextFrame{};
        if (needToDelayBetweenCycles) {
            // Speed 0 holds the current pose during the pause. The next pass sets the speed back
            // to 1, so the two lines belong together.
            if (engine::Animator* held = animator.Get()) held->SetSpeed(0);
            co_await engine::WaitForSeconds(engine::Random::Range(0.0f, maxDuration));
        }
    }
}

void AnimationRandomiser::Describe(engine::reflect::TypeBuilder<AnimationRandomiser>& type) {
    type.Field("needToDelayBetweenCycles", &AnimationRandomiser::needToDelayBetweenCycles);
}

// ---------------------------------------------------------------- ChestAnimations

void ChestAnimations::PlayOpening(ChestTypes chestType, engine::GameObject* parent, std::function<void()> onOpen) {
    // The names start with a slash because they are appended directly to the prefab path. Every
    // type other than gold and silver gets the regular chest.
    const char* name = chestType == ChestTypes::gold ? "/GoldenChest" : chestType == ChestTypes::silver ? "/SilverChest"
                                                                                                       : "/RegularChest";
    // Cleared first, so that a failed load does not leave the previous chest's animator to be
    // replayed.
    _currentAnimator = nullptr;
    if (auto chest = Utils::ResLoader::Load<engine::Template>(_chestPrefabPath + name)) {
        if (engine::GameObject* copy = engine::Instantiate(*chest, parent))
            _currentAnimator = engine::Handle<engine::Animator>(copy->GetComponentInChildren<engine::Animator>(true));
    } else {
        // The reward still opens, only without its chest.
        engine::Debug::LogError("ChestAnimations: no chest template at " + _chestPrefabPath + name);
    }
    // An opening still in progress is killed before its successor is built, so the two do not run
    // side by side.
    if (engine::Sequence* running = _sequence.Get()) running->Kill(false);
    engine::Sequence& sequence = engine::Sequence::Create();
    // The callback gets its own copy of the handle; a later opening may change _currentAnimator
    // without redirecting this sequence.
    engine::Handle<engine::Animator> played = _currentAnimator;
    sequence.AppendCallback([played] {
        engine::Animator* a = played.Get();
        if (a && !a->CurrentStateName().empty()) a->Play(a->CurrentStateName(), 0);
    });
    sequence.AppendInterval(1.5f);
    // Comes after the interval whether or not a chest was loaded, so the caller's reward does not
    // depend on the picture. An empty function is accepted.
    sequence.AppendCallback([onOpen = std::move(onOpen)] {
        if (onOpen) onOpen();
    });
    _sequence = engine::Handle<engine::Sequence>(&sequence);
}

// ---------------------------------------------------------------- FlipAnimation

void FlipAnimation::Awake() { coinImage = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>()); }

void FlipAnimation::OnEnable() {
    if (engine::Image* coin = coinImage.Get()) coin->SetSprite(usualCoin);
    if (engine::Text* result = ResultText.Get()) result->SetText("");
}

// Shows the blank coin and clears the old result before the flip starts; the new text appears only
// when Flip has finished. The strings and callbacks are moved into the coroutine, which outlives
// this call.
void FlipAnimation::Play(engine::RectTransform& tr, engine::Vector3 endValue, std::string text,
                         std::function<void(engine::Vector3)> onNewIterationStarted,
                         std::function<void()> onAnimDoneHandler) {
    if (engine::Image* coin = coinImage.Get()) coin->SetSprite(blankCoin);
    if (engine::Text* result = ResultText.Get()) result->SetText("");
    StartCoroutine(Flip(engine::Handle<engine::RectTransform>(&tr), endValue, std::move(text),
                        std::move(onNewIterationStarted), std::move(onAnimDoneHandler)));
}

engine::Routine FlipAnimation::Flip(engine::Handle<engine::RectTransform> target, engine::Vector3 endValue,
                                    std::string text, std::function<void(engine::Vector3)> onStep,
                                    std::function<void()> onDone) {
    if (!target) co_return;
    // Remembered so that the flip can only turn the target: each tween step writes this position
    // back, and so does the end.
    const engine::Vector3 position = target->LocalPosition();
    _playingAnimation = true;
    // The lambdas hold the handle and test it on every step, because the tween runs on its own
    // beside this coroutine. onStep receives the angles just applied.
    engine::Tween::To<engine::Vector3>(
        [target] { return target ? target->LocalEulerAngles() : engine::Vector3{}; },
        [target, position, onStep](engine::Vector3 angles) {
            if (!target) return;
            target->SetLocalPosition(position);
            target->SetLocalEulerAngles(angles);
            if (onStep) onStep(angles);
        },
        endValue, animDuration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(target.Get());
    // Waits as long as the tween lasts, so the text appears when the turn is over. The flag is
    // lowered and the text set before onDone runs, so the callback finds the flip finished.
    co_await engine::WaitForSeconds(animDuration);
    _playingAnimation = false;
    if (engine::Text* result = ResultText.Get()) result->SetText(text);
    if (target) target->SetLocalPosition(position);
    if (onDone) onDone();
}

void FlipAnimation::Update() {
    engine::Text* result = ResultText.Get();
    if (!result) return;
    // Moves the colour by a share of the remaining gap, 6% for a frame of 0.02 s, towards
    // textColor during a flip and towards fadeColor otherwise.
    result->SetColor(Lerp(result->GetColor(), _playingAnimation ? textColor : fadeColor, 3 * engine::Time::DeltaTime()));
    engine::Image* coin = coinImage.Get();
    if (result->GetColor().a < 0.05f && coin && coin->GetSprite() != usualCoin) coin->SetSprite(usualCoin);
}

void FlipAnimation::Describe(engine::reflect::TypeBuilder<FlipAnimation>& type) {
    type.Field("blankCoin", &FlipAnimation::blankCoin)
        .Field("usualCoin", &FlipAnimation::usualCoin)
        .Field("ResultText", &FlipAnimation::ResultText)
        .Field("animDuration", &FlipAnimation::animDuration);
}

// ---------------------------------------------------------------- ParticleFlow

void ParticleFlow::InitializeIfNeeded() {
    if (!_system) _system = engine::Handle<engine::ParticleSystem>(GetGameObject().GetComponent<engine::ParticleSystem>());
    if (engine::ParticleSystem* system = _system.Get()) {
        const auto wanted = static_cast<std::size_t>(std::max(0, system->MaxParticles));
        if (_particles.size() < wanted) _particles.resize(wanted);
    }
}

void ParticleFlow::Play() {
    // A second Play restarts the flight; two running at once would move the particles twice per
    // frame, and the first to finish would destroy the object.
    StopAllCoroutines();
    StartCoroutine(Flight());
}

engine::Routine ParticleFlow::Flight() {
    InitializeIfNeeded();
    if (engine::ParticleSystem* system = _system.Get()) system->Play();
    co_await engine::WaitForSeconds(waitingDuration);
    float t = 0;
    // With a duration of 0 or less the loop is passed over and the object goes right after the
    // wait.
    while (t < duration) {
        InitializeIfNeeded();
        const float dt = engine::Time::DeltaTime();
        t += dt;
        if (engine::ParticleSystem* system = _system.Get()) {
            const int alive = system->GetParticles(_particles);
            const float damping = Clamp01(3 * dt);
            // The step is a distance for this one frame and grows with the time flown, so
            // particles gather speed. With movingSpeed 2 at t = 0.5 it is 1: a particle 4 away
            // covers a quarter of its path.
            const float step = t * movingSpeed;
            for (int i = 0; i < alive; ++i) {
                engine::Particle& p = _particles[i];
                const engine::Vector3 to{target.x - p.Position.x, target.y - p.Position.y, target.z - p.Position.z};
                const float distance = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
                // A particle within reach lands exactly on the target instead of passing it, and a
                // distance of 0 never gets to the division.
                if (distance <= step || distance == 0) {
                    p.Position = target;
                } else {
                    const float k = step / distance;
                    p.Position = {p.Position.x + to.x * k, p.Position.y + to.y * k, p.Position.z + to.z * k};
                }
                // Overrides whatever depth the move gave, so all particles are drawn at the same z
                // even if the target lies at another.
                p.Position.z = z;
                // Wears down the particles' own velocity, about 6% for a frame of 0.02 s, so that
                // it stops competing with the pull to the target.
                p.Velocity = {p.Velocity.x * (1 - damping), p.Velocity.y * (1 - damping), p.Velocity.z * (1 - damping)};
            }
            // GetParticles filled a copy; without this call none of the changes would reach the
            // system.
            system->SetParticles(_particles, alive);
        }
        // Leaves before the wait, so the object is destroyed in the frame that reaches the
        // duration and not one later.
        if (t >= duration) break;
        co_await engine::NextFrame{};
    }
    engine::Destroy(&GetGameObject());
}

void ParticleFlow::Describe(engine::reflect::TypeBuilder<ParticleFlow>& type) {
    type.Field("waitingDuration", &ParticleFlow::waitingDuration)
        .Field("duration", &ParticleFlow::duration)
        .Field("movingSpeed", &ParticleFlow::movingSpeed)
        .Field("z", &ParticleFlow::z);
}

// ---------------------------------------------------------------- ParticleCameraResizer

void ParticleCameraResizer::Start() {
    engine::Camera* cam = camera.Get();
    engine::RectTransform* rect = canvas.Get();
    if (!cam || !rect) return;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Takes the canvas height from two neighbouring corners, halves it and scales it by 200:
    // corners 4 units apart give a size of 400. It is worked out once, so a later change of the
    // canvas is not followed.
    cam->OrthographicSize = std::abs(corners[0].y - corners[1].y) * 0.5f * 200;
}

void ParticleCameraResizer::Describe(engine::reflect::TypeBuilder<ParticleCameraResizer>& type) {
    type.Field("camera", &ParticleCameraResizer::camera).Field("canvas", &ParticleCameraResizer::canvas);
}

// ---------------------------------------------------------------- PlayAlphaMaskAnim

void PlayAlphaMaskAnim::OnEnable() {
    // Hidden in the same call that starts the coroutine, so the image is not drawn in between.
    if (engine::Image* masked = image.Get()) masked->SetEnabled(false);
    // Shown again once the first frame has written the mask, so it never flashes unmasked.
    StartCoroutine(ShowAfterFirstUpdate());
}

engine::Routine PlayAlphaMaskAnim::ShowAfterFirstUpdate() {
    co_await engine::EndOfFrame{};
    if (engine::Image* masked = image.Get()) masked->SetEnabled(true);
}

void PlayAlphaMaskAnim::WriteMaterial() {
    engine::Image* masked = image.Get();
    if (!masked) return;
    // Made on the first call and reused afterwards; later calls only write new values into it. An
    // image without a material gets a fresh one, and an empty shader name is filled in.
    if (!_m) {
        // Its own copy: cells that share a material must not share a mask.
        _m = masked->GetMaterial() ? std::make_shared<engine::Material>(*masked->GetMaterial())
                                   : std::make_shared<engine::Material>("AlphaMask");
        if (_m->Shader.empty()) _m->Shader = "UI/AlphaMask";
    }
    // Scale and offset move together: at progress 0.5 the scale is 0.5 and the offset has grown by
    // 0.25. Offset plus half the scale thus stays at baseOffset + 0.5 for every progress, and
    // changing one formula alone would break that balance.
    _m->SetFloat("_ScaleX", 1 - progress);
    _m->SetFloat("_ScaleY", 1 - progress);
    _m->SetFloat("_OffsetX", baseOffset.x + progress * 0.5f);
    _m->SetFloat("_OffsetY", baseOffset.y + progress * 0.5f);
    masked->SetMaterial(_m);
    masked->SetLayoutDirty();
}

void PlayAlphaMaskAnim::Describe(engine::reflect::TypeBuilder<PlayAlphaMaskAnim>& type) {
    type.Field("image", &PlayAlphaMaskAnim::image)
        .Field("progress", &PlayAlphaMaskAnim::progress)
        .Field("baseOffset", &PlayAlphaMaskAnim::baseOffset);
}

// ---------------------------------------------------------------- PlaySwirlAlphaAnim

void PlaySwirlAlphaAnim::Awake() { swirlImage = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>()); }

void PlaySwirlAlphaAnim::OnEnable() {
    if (engine::Image* swirl = swirlImage.Get()) swirl->SetAlpha(0);
}

void PlaySwirlAlphaAnim::OnDisable() {
    if (engine::Image* swirl = swirlImage.Get()) swirl->SetAlpha(0);
}

// Only forward and isShown together ask for a visible swirl; the other three combinations fade it
// out. A swirl already at its target is left alone.
void PlaySwirlAlphaAnim::ShowSwirl(bool forward, bool isShown) {
    if (isAnimating) return;
    engine::Image* swirl = swirlImage.Get();
    if (!swirl) return;
    const float target = forward && isShown ? 1.0f : 0.0f;
    if (swirl->GetAlpha() == target) return;
    // Stops a fade in the other direction, which would otherwise pull the alpha back on every
    // frame. On an inactive object no new fade is started.
    StopAllCoroutines();
    if (IsActiveAndEnabled()) StartCoroutine(Fade(target));
}

engine::Routine PlaySwirlAlphaAnim::Fade(float target) {
    while (true) {
        engine::Image* swirl = swirlImage.Get();
        if (!swirl) co_return;
        const float alpha = swirl->GetAlpha();
        // animSpeed is an amount per frame, not per second: at 0.05 a full fade-in takes about 20
        // frames. Within one step of the target the alpha snaps to it, and the small margin
        // absorbs float rounding when the gap equals the step.
        if (std::abs(alpha - target) <= animSpeed + 1e-6f) {
            swirl->SetAlpha(target);
            co_return;
        }
        // Fading out is three times faster.
        swirl->SetAlpha(target > alpha ? alpha + animSpeed : alpha - animSpeed * 3);
        co_await engine::NextFrame{};
    }
}

// ---------------------------------------------------------------- FadeImageAlpha

void FadeImageAlpha::Init() { _cr = engine::Handle<engine::Graphic>(GetGameObject().GetComponent<engine::Graphic>()); }

void FadeImageAlpha::Start() {
    if (!_cr) Init();
    // Random length and alpha keep several such images from pulsing in unison. The alpha is also
    // the first target, so the image holds still until this first period is over.
    _duration = engine::Random::Range(0.1f, 0.5f);
    _alpha = engine::Random::Range(0.0f, 1.0f);
    if (engine::Graphic* graphic = _cr.Get()) graphic->SetAlpha(_alpha);
}

void FadeImageAlpha::Update() { Step(engine::Time::DeltaTime()); }

// Takes the time as an argument, so it does not depend on the engine clock. Start must have run
// first, because the division below needs the nonzero _duration set there.
void FadeImageAlpha::Step(float deltaTime) {
    engine::Graphic* graphic = _cr.Get();
    if (!graphic) return;
    _elapsed += deltaTime;
    if (_elapsed > _duration) {
        // An image below full alpha heads for 1 next, and one at full alpha heads for 0. Since
        // _elapsed returns to 0, the alpha does not move in the frame of the change.
        _alpha = graphic->GetAlpha() < 1 ? 1.0f : 0.0f;
        _duration = engine::Random::Range(0.1f, 0.5f);
        _elapsed = 0;
    }
    const float current = graphic->GetAlpha();
    // The share of the gap grows during the period: with _duration 0.4 it is a quarter at 0.1 s
    // and all of it at 0.4 s, so the fade starts softly and ends quickly.
    graphic->SetAlpha(current + (_alpha - current) * Clamp01(_elapsed / _duration));
}

REGISTER_TEMPLATE_COMPONENT(AnimationRandomiser);
REGISTER_TEMPLATE_COMPONENT(FlipAnimation);
REGISTER_TEMPLATE_COMPONENT(ParticleFlow);
REGISTER_TEMPLATE_COMPONENT(ParticleCameraResizer);
REGISTER_TEMPLATE_COMPONENT(PlayAlphaMaskAnim);
REGISTER_TEMPLATE_COMPONENT(PlaySwirlAlphaAnim);
REGISTER_TEMPLATE_COMPONENT(FadeImageAlpha);
