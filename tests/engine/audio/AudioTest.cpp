/*
 * Drives the audio system through three outputs: SDL's dummy driver, SDL's disk driver and a
 * silent backend with no mixer behind it. With the SDL drivers playback runs in real time on an
 * audio thread, so those tests poll for the outcome; with the silent backend the test advances a
 * manual clock and checks exact positions. The fixture resets the shared audio, scene and clock
 * state around each test and keeps warnings and errors in a list, which the tests use to check how
 * often a problem is logged.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fixtures/PumpUntil.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Bare names, without folder or extension; the loading test puts "Sounds/" in front of each.
const char* const shippedClips[] = {
    "ButtonPress_Build", "ButtonPress_TechPurchase", "ButtonPress_Craft", "ButtonPress_Default",
    "ButtonPress_Coins", "ButtonPress_Prestige",     "ButtonPress_Boost", "BattleTheme",
    "Battle_Horn",       "Battle_Win",               "ButtonPress_Diamond", "MainTheme",
};

// Each test runs in its own process; the driver is chosen before the output opens.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::ResetForTests();
        AudioSystem::ForceSilent(false);
        SceneManager::ResetForTests();
        Time::SetCurrent(&clock);
        // The lambda writes into this fixture, so TearDown has to remove it by the kept id before
        // the fixture is destroyed.
        listener = Debug::AddListener([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) logged.push_back(line);
        });
    }
    // Scene objects go first, while the audio system their sources play through is still there.
    // The driver variables are cleared so that a later open does not pick them up, and the clock
    // is detached because it is a member that dies with the fixture.
    void TearDown() override {
        SceneManager::ResetForTests();
        AudioSystem::ResetForTests();
        AudioSystem::ForceSilent(false);
        AudioListener::SetVolume(1);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        FrameEvents::Clear();
        Debug::RemoveListener(listener);
        Time::SetCurrent(nullptr);
    }
    // Makes an object named after the clip. Play-on-awake is switched off before the clip is set,
    // so a sound starts only when a test calls Play. The scene owns the source, so the reference
    // is good until the scene manager is reset.
    AudioSource& Source(const char* clip, bool loop = false) {
        auto& go = GameObject::Create(clip);
        auto& source = go.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(AudioClip::Load(std::string("Sounds/") + clip));
        source.SetLoop(loop);
        return source;
    }
    // Waits (in real time, bounded) for a condition the audio thread brings about.
    static bool Eventually(const std::function<bool()>& condition) { return testing_support::PumpUntil(condition); }

    ManualClock clock;
    std::vector<std::string> logged;
    int listener = 0;
};

TEST_F(AudioTest, DummyDriverPlaysMusicAndEffectsTogether) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(AudioSystem::Open(), AudioSystem::Backend::Mixer);
    EXPECT_EQ(AudioSystem::DriverName(), "dummy");

    for (const char* name : shippedClips) {
        auto clip = AudioClip::Load(std::string("Sounds/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        // The clips last from about a tenth to half a second, which keeps the real-time waits
        // below short.
        EXPECT_GE(clip->Length(), 0.09f) << name;
        EXPECT_LE(clip->Length(), 0.51f) << name;
    }

    AudioSource& music = Source("MainTheme", true);
    AudioSource& click = Source("ButtonPress_Default");
    music.Play();
    click.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(click.IsPlaying());
    EXPECT_EQ(AudioSystem::PlayingCount(), 2);

    // The 0.1 s click ends on its own; the looping theme goes on under it.
    EXPECT_TRUE(Eventually([&] { return !click.IsPlaying(); }));
    EXPECT_TRUE(music.IsPlaying());

    click.Play();
    click.Play();  // a second press restarts the sound rather than stacking it
    EXPECT_EQ(AudioSystem::PlayingCount(), 2);
    // A one-shot sounds beside the source's own clip instead of replacing it: theme, click and
    // coins make three.
    click.PlayOneShot(AudioClip::Load("Sounds/ButtonPress_Coins"));
    EXPECT_EQ(AudioSystem::PlayingCount(), 3);

    music.SetVolume(0.5f);
    music.SetMute(true);
    AudioListener::SetVolume(0);
    EXPECT_TRUE(music.IsPlaying()) << "volume changes never stop a sound";
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    // Without a clip, a later Play does nothing and does not fail.
    click.SetClip(nullptr);
    EXPECT_FALSE(click.IsPlaying()) << "clearing the clip stops it";
    click.Play();
    EXPECT_FALSE(click.IsPlaying());
}

// SDL's disk driver writes the mixed samples to the file named in SDL_DISKAUDIOFILE, so the test
// can look at what would have been heard.
TEST_F(AudioTest, DiskDriverWritesTheMixedTone) {
    // The process id keeps test processes running at the same time from sharing one file.
    auto file = std::filesystem::temp_directory_path() /
                ("brambleholt-audio-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(AudioSystem::Open(), AudioSystem::Backend::Mixer);
    AudioSource& horn = Source("Battle_Horn");
    horn.Play();
    // Reads the whole file again on each poll, since the audio thread is still adding to it. Any
    // sample beyond 1000 either way counts as sound, so a file of zeros does not pass.
    auto audible = [&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stopping at i + 1 skips an odd last byte left by a half-finished write.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Low byte first: E9 03 becomes 0x03E9 = 1001, just loud enough. Without the uint8_t
            // casts a low byte such as E9 would be sign-extended and overwrite the high byte.
            auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            if (sample > 1000 || sample < -1000) return true;
        }
        return false;
    };
    EXPECT_TRUE(Eventually(audible));
    // The reset comes before the removal because the disk driver uses the file while the output is
    // open.
    AudioSystem::ResetForTests();
    std::filesystem::remove(file);
}

// No mixer chunk is made here, yet the clip still knows its length, and that length with the
// manual clock decides when a sound ends.
TEST_F(AudioTest, SilentBackendAnswersEveryCall) {
    AudioSystem::ForceSilent(true);
    auto click = AudioClip::Load("Sounds/ButtonPress_Default");
    ASSERT_TRUE(click);
    EXPECT_EQ(AudioSystem::Current(), AudioSystem::Backend::Silent);
    EXPECT_EQ(click->Chunk(), nullptr);
    EXPECT_NEAR(click->Length(), 0.1f, 0.002f);

    AudioSource& source = Source("ButtonPress_Default");
    AudioSource& theme = Source("MainTheme", true);
    source.Play();
    theme.Play();
    source.PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    clock.Advance(0.05);
    EXPECT_NEAR(source.Time(), 0.05f, 1e-4);

    // The second that passes during the pause is not counted: the position is 0.05 s before and
    // after it.
    AudioListener::SetPause(true);
    clock.Advance(1.0);
    EXPECT_TRUE(source.IsPlaying()) << "paused sounds keep their place";
    AudioListener::SetPause(false);
    EXPECT_NEAR(source.Time(), 0.05f, 1e-4);

    // 0.05 + 0.06 = 0.11 s is past the 0.1 s clip, so it has ended and its position reads 0 again.
    clock.Advance(0.06);
    EXPECT_FALSE(source.IsPlaying()) << "a clip ends after its length";
    EXPECT_EQ(source.Time(), 0);
    EXPECT_TRUE(theme.IsPlaying()) << "a looping clip never ends";

    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.25f);
    // Volume is clamped to 1 at the top, so 7 reads back as 1.
    AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1);
    theme.SetVolume(0.3f);
    theme.SetMute(true);
    theme.Stop();
    EXPECT_FALSE(theme.IsPlaying());
    // Stopping a source that is already stopped is allowed and logs nothing, as the empty log
    // below confirms.
    theme.Stop();
    EXPECT_TRUE(logged.empty());
}

// An unknown driver name makes opening fail as it would without a device. Open then returns the
// silent backend with a single log line, and sources still report that they play.
TEST_F(AudioTest, NoDeviceFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(AudioSystem::Open(), AudioSystem::Backend::Silent);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("silently"), std::string::npos);
    AudioSource& source = Source("Battle_Win");
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

// Four failing loads give three lines, because the repeated name is logged only the first time.
// Paths that climb out with ".." or start at the root give null just like a missing file.
TEST_F(AudioTest, MissingOrEscapingClipsLogOnceAndGiveNothing) {
    AudioSystem::ForceSilent(true);
    EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
    EXPECT_EQ(AudioClip::Load("../CMakeLists"), nullptr);
    EXPECT_EQ(AudioClip::Load("/etc/passwd"), nullptr);
    EXPECT_EQ(logged.size(), 3u) << "one line per bad path";
    // The extension may be written out; the other tests leave it off.
    EXPECT_TRUE(AudioClip::Load("Sounds/ButtonPress_Default.wav"));
}

TEST_F(AudioTest, InactiveSourceStaysQuietAndDisablingStops) {
    AudioSystem::ForceSilent(true);
    AudioSource& source = Source("MainTheme", true);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // Playing an inactive source is refused, and two attempts leave one log line in all.
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(logged.size(), 1u);
    // Play on awake: the source starts when it becomes active.
    source.SetPlayOnAwake(true);
    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
