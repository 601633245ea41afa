#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Math.h"

namespace engine {
namespace reflect {
template <typename T>
class TypeBuilder;
}

class Sprite;

// One live particle, as GetParticles hands it out and SetParticles takes it back.
struct Particle {
    Vector3 Position;          // world units (screen pixels on a screen-space canvas)
    Vector3 Velocity;          // units per second
    float RemainingLifetime = 0;
    float StartLifetime = 0;
    float Size = 1;
    Color StartColor = Color::White();
};

// A small particle system: emits from its object's world position in random
// directions of the screen plane at StartSpeed, by rate over time and bursts at
// times of each cycle, never more than MaxParticles alive. Particles move by
// their velocity and die when their lifetime runs out. Game code may read and
// rewrite the live particles to steer them.
class ParticleSystem : public Component {
public:
    struct Burst {
        float Time = 0;  // seconds into the cycle
        int Count = 0;
        static void Describe(reflect::TypeBuilder<Burst>& type);
    };

    ParticleSystem();
    ~ParticleSystem() override;
    // Some system, active and enabled, has live particles (drawing looks for them only then).
    static bool AnyWithParticles();

    // Settings (scene data).
    int MaxParticles = 1000;
    float Duration = 5;  // length of one emission cycle
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartLifetime = 5;
    float StartSpeed = 5;
    float StartSize = 1;
    Color StartColor = Color::White();
    float RateOverTime = 10;  // particles per second
    std::vector<Burst> Bursts;
    float GravityY = 0;  // units per second squared, added to velocity
    // The sprite the particles show: a resource path, resolved by whoever draws them.
    std::string SpriteName;
    std::shared_ptr<Sprite> ParticleSprite;

    void Play();
    // Stops emitting; with clear the live particles go too.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return cycleTime_; }

    // Copies the live particles into buffer (at most its size); returns how many.
    int GetParticles(std::vector<Particle>& buffer) const;
    // The live particles become the first count of buffer (those with no life left are dropped).
    void SetParticles(const std::vector<Particle>& buffer, int count);
    const std::vector<Particle>& Particles() const { return particles_; }

    // What Update does with the frame's delta.
    void Simulate(float seconds);

    // Template fields: the settings above, by their names ("ParticleSprite" a sprite path).
    static void Describe(reflect::TypeBuilder<ParticleSystem>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Vector3 EmitterPosition() const;
    void Spawn(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float pendingEmission_ = 0;
};

}  // namespace engine
