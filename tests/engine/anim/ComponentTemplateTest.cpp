/*
 * Builds objects from JSON templates and checks that the animator, particle system and audio
 * source take their fields and start, or stay quiet, as those fields ask. The fixture first writes
 * a controller and a sound into a scratch folder and makes it the assets path, so paths in the
 * templates resolve there. Make parses and instantiates, the tests then look at the components
 * straight away and again after two frames. The second test feeds bad values and expects defaults,
 * working neighbours and one log line for each bad value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/TempDir.h"

using namespace engine;

namespace anim_test {
namespace {

// A scratch resources folder with one controller and one sound, on the silent audio backend.
class ComponentTemplateTest : public AnimTest {
protected:
    // The steps depend on their order: the shipped sound is located through the current assets
    // path and copied, and only then does the path switch to the scratch folder. Unloading comes
    // last, so nothing cached under the old path answers for the new one.
    void SetUp() override {
        AnimTest::SetUp();
        Random::Seed(3);
        AudioSystem::ResetForTests();
        // Set after the reset and before any source is created, so a sound that plays on awake
        // needs no audio device.
        AudioSystem::ForceSilent(true);
        const auto shipped = Application::AssetsPath() / "Resources" / "Sounds" / "ButtonPress_Default.wav";
        std::filesystem::create_directories(dir / "Resources" / "Animations");
        std::filesystem::create_directories(dir / "Resources" / "Sounds");
        std::filesystem::copy_file(shipped, dir / "Resources" / "Sounds" / "Tick.wav");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before anything loads it.
        std::ofstream(dir / "Resources" / "Animations" / "Grow.json") << R"({
          "States": [{"Name": "Grow", "Clip": {"Name": "Grow", "Length": 1,
              "Curves": [{"Path": "", "Property": "Scale.x", "Keys": [[0, 1], [1, 3]]}]}}]})";
        Application::SetAssetsPath(dir.Path());
        Resources::UnloadAll();
    }
    // Cached resources go first, while the scratch folder still exists: dir is a member and is
    // destroyed only after TearDown. The silent switch is undone last so it doesn't leak into
    // other tests.
    void TearDown() override {
        Resources::UnloadAll();
        AnimTest::TearDown();
        AudioSystem::ResetForTests();
        AudioSystem::ForceSilent(false);
    }
    // Returns null when the template doesn't parse, after recording the failure with its message.
    // EXPECT is used because ASSERT needs a function returning void, so callers must check the
    // result themselves before using it.
    GameObject* Make(const char* json) {
        std::string error;
        auto parsed = Template::Parse(json, "Tests/Effect", &error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? Instantiate(*parsed, nullptr) : nullptr;
    }
    // Looks at direct children only and returns the first with that name, or null if there is
    // none.
    static GameObject* Child(GameObject& root, const char* name) {
        for (int i = 0; i < root.ChildCount(); ++i)
            if (root.GetChild(i)->Name() == name) return root.GetChild(i);
        return nullptr;
    }

    testing_support::TempDir dir{"brambleholt-anim-template"};
};

// Nearly every field differs from what a plain component would show, so a field that was ignored
// is noticed. The "Quiet" child covers the opposite start: a disabled animator and a source that
// has its clip but doesn't play.
TEST_F(ComponentTemplateTest, EachComponentTakesItsFieldsAndStartsAsTheyAsk) {
    GameObject* root = Make(R"({
      "name": "Effect", "rect": {},
      "components": [
        {"class": "Animator", "fields": {"Controller": "Animations/Grow", "Speed": 2}},
        {"class": "ParticleSystem", "fields": {
            "MaxParticles": 7, "Duration": 2, "Looping": false, "PlayOnAwake": true,
            "StartLifetime": 3, "StartSpeed": 0, "StartSize": 12, "StartColor": "#FF000080",
            "RateOverTime": 0, "Bursts": [{"Time": 0, "Count": 5}, {"Time": 0.5, "Count": 9}],
            "GravityY": -3, "SpriteName": "Icons/spark"}},
        {"class": "AudioSource", "fields": {"Clip": "Sounds/Tick", "Loop": true, "Volume": 0.25, "PlayOnAwake": true}}
      ],
      "children": [
        {"name": "Quiet", "components": [
            {"class": "Animator", "fields": {"Controller": "Animations/Grow", "Enabled": false}},
            {"class": "AudioSource", "fields": {"Clip": "Sounds/Tick", "PlayOnAwake": false}}]}
      ]
    })");
    ASSERT_TRUE(root);
    auto* animator = root->GetComponent<Animator>();
    auto* particles = root->GetComponent<ParticleSystem>();
    auto* audio = root->GetComponent<AudioSource>();
    ASSERT_TRUE(animator && particles && audio);

    EXPECT_EQ(animator->ControllerPath(), "Animations/Grow");
    ASSERT_TRUE(animator->Controller());
    EXPECT_EQ(animator->Speed(), 2);
    // No frame has run yet: instantiating alone loads the controller, enters its state and,
    // further down, emits the first burst.
    EXPECT_EQ(animator->CurrentStateName(), "Grow");

    EXPECT_EQ(particles->MaxParticles, 7);
    EXPECT_FALSE(particles->Looping);
    EXPECT_EQ(particles->StartSize, 12);
    // The colour is written as RRGGBBAA, so the last pair, hex 80, is the alpha: 128 / 255.
    EXPECT_EQ(particles->StartColor, Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(particles->GravityY, -3);
    EXPECT_EQ(particles->SpriteName, "Icons/spark");
    ASSERT_EQ(particles->Bursts.size(), 2u);
    EXPECT_EQ(particles->Bursts[1].Time, 0.5f);
    EXPECT_EQ(particles->Bursts[1].Count, 9);
    EXPECT_TRUE(particles->IsPlaying()) << "plays on awake";
    EXPECT_EQ(particles->ParticleCount(), 5);

    EXPECT_EQ(audio->ClipPath(), "Sounds/Tick");
    EXPECT_TRUE(audio->Loop());
    EXPECT_FLOAT_EQ(audio->Volume(), 0.25f);
    EXPECT_TRUE(audio->IsPlaying()) << "plays on awake";

    // Two frames of 0.25 s at speed 2: the clip is at its end, not half way.
    Frames(2);
    // The clip time is 2 * 0.25 * 2 = 1 s, the last key, where the scale is 3. If Speed were
    // ignored it would be 0.5 s and a scale of 2.
    EXPECT_NEAR(RectTransform::Of(*root)->LocalScale().x, 3, 1e-3);
    // The burst due at 0.5 s asks for 9 on top of 5, but MaxParticles allows 7. None has expired,
    // since each lives for 3 s.
    EXPECT_EQ(particles->ParticleCount(), 7) << "the second burst is capped";

    GameObject* quiet = Child(*root, "Quiet");
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->GetComponent<Animator>()->Enabled());
    EXPECT_TRUE(quiet->GetComponent<AudioSource>()->Clip());
    EXPECT_FALSE(quiet->GetComponent<AudioSource>()->IsPlaying());
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// In each component at least one value can't be used. Speed and MaxParticles keep their defaults
// of 1 and 1000, Bursts stays empty, and StartSize and Volume are still set although a field
// beside them was refused.
TEST_F(ComponentTemplateTest, BadValuesAreLoggedAndTheOtherFieldsStillSet) {
    GameObject* root = Make(R"({
      "name": "Effect", "rect": {},
      "components": [
        {"class": "Animator", "fields": {"Controller": "Animations/Missing", "Speed": "fast"}},
        {"class": "ParticleSystem", "fields": {"MaxParticles": "many", "StartSize": 4, "Bursts": 3}},
        {"class": "AudioSource", "fields": {"Clip": "Sounds/NoSuchSound", "Volume": 0.5}}
      ]
    })");
    ASSERT_TRUE(root);
    auto* animator = root->GetComponent<Animator>();
    auto* particles = root->GetComponent<ParticleSystem>();
    auto* audio = root->GetComponent<AudioSource>();
    ASSERT_TRUE(animator && particles && audio);
    EXPECT_FALSE(animator->Controller());
    EXPECT_EQ(animator->Speed(), 1);
    EXPECT_EQ(particles->MaxParticles, 1000);
    EXPECT_EQ(particles->StartSize, 4);
    EXPECT_TRUE(particles->Bursts.empty());
    EXPECT_FALSE(audio->Clip());
    EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);
    EXPECT_FALSE(audio->IsPlaying());
    Frames(2);  // nothing to run, nothing breaks
    // One line each: the controller, the speed, the two particle values, the sound.
    EXPECT_EQ(logged.size(), 5u);
    // Together with the total of five, exactly one line for each name proves that nothing was
    // reported twice and no other line slipped in. The comparison yields a bool that adds 0 or 1
    // to the count.
    for (const char* what : {"Animations/Missing", "Speed", "MaxParticles", "Bursts", "Sounds/NoSuchSound"}) {
        int n = 0;
        for (const auto& line : logged) n += line.find(what) != std::string::npos;
        EXPECT_EQ(n, 1) << what;
    }
}

}  // namespace
}  // namespace anim_test
