#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace anim_test {
namespace {

class ParticleSystemTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        Random::Seed(7);
        go = &GameObject::Create("Effect");
        go->SetActive(false);  // settings first, as a template would
        rect = &go->AddComponent<RectTransform>();
        system = &go->AddComponent<ParticleSystem>();
        system->RateOverTime = 0;
        system->StartLifetime = 1;
        system->StartSpeed = 4;
    }
    GameObject* go = nullptr;
    RectTransform* rect = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticles) {
    system->RateOverTime = 1000;
    system->MaxParticles = 20;
    system->Bursts = {{0, 50}};
    go->SetActive(true);  // plays on awake
    EXPECT_EQ(system->ParticleCount(), 20);
    Frames(4);
    EXPECT_EQ(system->ParticleCount(), 20);
    system->Emit(5);
    EXPECT_EQ(system->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, BurstsRateAndLifetimeOverCycles) {
    system->Duration = 1;
    system->Looping = false;
    system->Bursts = {{0, 3}, {0.5f, 2}};
    system->RateOverTime = 4;
    system->StartLifetime = 0.6f;
    go->SetActive(true);
    EXPECT_EQ(system->ParticleCount(), 3);
    Frames(1);  // 0.25 s: one from the rate
    EXPECT_EQ(system->ParticleCount(), 4);
    Frames(1);  // 0.5 s: the burst and one more from the rate
    EXPECT_EQ(system->ParticleCount(), 7);
    Frames(1);  // 0.75 s: the first three have lived 0.6 s and are gone
    EXPECT_EQ(system->ParticleCount(), 5);
    Frames(1);  // the cycle is over: no looping, no more emission
    EXPECT_FALSE(system->IsEmitting());
    Frames(4);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());

    system->Looping = true;
    system->Play();
    Frames(4);  // a whole cycle, then the start burst of the next one
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_GE(system->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheEmitterAndCanBeSteered) {
    rect->SetPosition({100, 50, 0});
    system->Bursts = {{0, 4}};
    system->PlayOnAwake = false;
    go->SetActive(true);
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Play();
    std::vector<Particle> buffer(system->MaxParticles);
    int count = system->GetParticles(buffer);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(buffer[i].Position, Vector3(100, 50, 0));
        EXPECT_NEAR(buffer[i].Velocity.Magnitude(), 4, 1e-4);
        EXPECT_FLOAT_EQ(buffer[i].RemainingLifetime, 1);
    }
    // Steer them: all to one point, stopped; the last one ends now.
    for (int i = 0; i < count; ++i) {
        buffer[i].Position = {10, 20, -10};
        buffer[i].Velocity = {0, 8, 0};
    }
    buffer[3].RemainingLifetime = 0;
    system->SetParticles(buffer, count);
    EXPECT_EQ(system->ParticleCount(), 3);
    Frames(1);
    count = system->GetParticles(buffer);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(buffer[0].Position, Vector3(10, 22, -10));
    EXPECT_FLOAT_EQ(buffer[0].RemainingLifetime, 0.75f);

    system->Stop();
    EXPECT_EQ(system->ParticleCount(), 3) << "stopping leaves live particles to finish";
    system->Stop(true);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
}

}  // namespace
}  // namespace anim_test
