/*
 * Emits, moves and retires particles on the CPU; drawing is left to others, who read the live
 * list. Each Update passes the frame's delta to Simulate, which first ages and moves what is
 * alive, then walks the emission cycle. Bursts, the steady rate and Emit all go through Spawn,
 * which enforces the particle limit. Two flags split the state: emitting_ while new particles are
 * made by the cycle, playing_ until the last one has died as well. Every system also enters itself
 * in a shared list, so AnyWithParticles can answer without a scene search.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

REGISTER_TEMPLATE_COMPONENT(engine::ParticleSystem);

namespace engine {

void ParticleSystem::Burst::Describe(reflect::TypeBuilder<Burst>& type) {
    type.Name("ParticleBurst").Field("Time", &Burst::Time).Field("Count", &Burst::Count);
}

void ParticleSystem::Describe(reflect::TypeBuilder<ParticleSystem>& type) {
    type.Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("RateOverTime", &ParticleSystem::RateOverTime)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("GravityY", &ParticleSystem::GravityY)
        .Field("SpriteName", &ParticleSystem::SpriteName)
        .Field("ParticleSprite", &ParticleSystem::ParticleSprite);
}

// Does nothing while already emitting. After a Stop whose particles are still in flight, it begins
// a new cycle and keeps them.
void ParticleSystem::Play() {
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    pendingEmission_ = 0;
    // Bursts at the very start come out at once.
    for (const auto& burst : Bursts) {
        // Simulate looks for bursts strictly after the start of its span, so one at time 0 would
        // never come out in the first cycle without this.
        if (burst.Time <= 0) Spawn(burst.Count);
    }
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles left, playing_ stays set so that Simulate goes on ageing them; it drops the
    // flag itself once the last is gone.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Independent of the cycle: neither the clock nor the pending fraction changes, but MaxParticles
// still holds.
void ParticleSystem::Emit(int count) { Spawn(count); }

Vector3 ParticleSystem::EmitterPosition() const {
    // An object without a RectTransform emits from the world origin.
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) return rect->Position();
    return {};
}

void ParticleSystem::Spawn(int count) {
    // Negative when MaxParticles was lowered below the live count; the check below then returns.
    // With a limit of 1000 and 990 alive, a burst of 30 yields 10.
    int room = std::max(0, MaxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Vector3 origin = EmitterPosition();
    for (int i = 0; i < count; ++i) {
        float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        Particle p;
        p.Position = origin;
        p.Velocity = Vector3{std::cos(angle), std::sin(angle), 0} * StartSpeed;
        // Settings are copied into the particle, so later changes to them affect new particles
        // only. GravityY is the exception, read at each step.
        p.StartLifetime = p.RemainingLifetime = StartLifetime;
        p.Size = StartSize;
        p.StartColor = StartColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!playing_ || seconds <= 0) return;
    for (auto& p : particles_) {
        p.RemainingLifetime -= seconds;
        // Velocity changes before position, so gravity already counts in the same step: from rest
        // with GravityY -10 and 0.1 s, the velocity becomes -1 and the particle moves -0.1.
        p.Velocity.y += GravityY * seconds;
        p.Position += p.Velocity * seconds;
    }
    // The dead go before emission, so their room can be refilled in this same step.
    std::erase_if(particles_, [](const Particle& p) { return p.RemainingLifetime <= 0; });

    if (emitting_) {
        float from = cycleTime_;
        float to = cycleTime_ + seconds;
        // Walk the cycles this step covers, so bursts of each come out once.
        for (int guard = 0; guard < 100 && emitting_; ++guard) {
            // Each pass covers the part of the step up to the cycle's end; a Duration of 0 or less
            // means one cycle without end. The guard limits a step to 100 cycles and drops any
            // time beyond them.
            float end = Duration > 0 ? std::min(to, Duration) : to;
            for (const auto& burst : Bursts) {
                // Open at the start and closed at the end, so a burst that falls exactly on the
                // border of two steps comes out once.
                if (burst.Time > from && burst.Time <= end) Spawn(burst.Count);
            }
            // The fraction is carried between steps: at 10 per second and 0.016 s, each adds 0.16,
            // and the seventh reaches 1.12, spawns one and keeps 0.12.
            pendingEmission_ += RateOverTime * (end - from);
            int whole = static_cast<int>(pendingEmission_);
            if (whole > 0) {
                Spawn(whole);
                // Taken off even if Spawn had no room, so a full system builds up no backlog to
                // release later.
                pendingEmission_ -= static_cast<float>(whole);
            }
            if (Duration <= 0 || to < Duration) {
                cycleTime_ = to;
                break;
            }
            if (!Looping) {
                cycleTime_ = Duration;
                emitting_ = false;
                break;
            }
            // The time past the end goes into the next cycle: with Duration 5, a step from 4.9 to
            // 5.2 first covers 4.9 to 5, then 0 to 0.2.
            to -= Duration;
            from = 0;
            cycleTime_ = 0;
            for (const auto& burst : Bursts) {
                if (burst.Time <= 0) Spawn(burst.Count);
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    // The buffer is never resized: an empty one receives nothing, and entries past the returned
    // count keep their old contents.
    int count = std::min(static_cast<int>(buffer.size()), static_cast<int>(particles_.size()));
    std::copy_n(particles_.begin(), count, buffer.begin());
    return count;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    count = std::clamp(count, 0, static_cast<int>(buffer.size()));
    count = std::min(count, std::max(0, MaxParticles));
    particles_.assign(buffer.begin(), buffer.begin() + count);
    // Lets game code remove a particle by setting its remaining lifetime to 0 before handing the
    // buffer back.
    std::erase_if(particles_, [](const Particle& p) { return p.RemainingLifetime <= 0; });
}

namespace {
std::vector<ParticleSystem*>& AllSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

ParticleSystem::ParticleSystem() { AllSystems().push_back(this); }

// The list holds plain pointers, so a system must leave it before it is gone.
ParticleSystem::~ParticleSystem() { std::erase(AllSystems(), this); }

bool ParticleSystem::AnyWithParticles() {
    for (const ParticleSystem* system : AllSystems())
        if (system->ParticleCount() > 0 && system->IsActiveAndEnabled()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    // Runs at each enabling, not just the first; Play ignores it if emission was still on.
    if (PlayOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

}  // namespace engine
