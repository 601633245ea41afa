/*
 * Checks the game's sound player on a silent backend: which clip each call puts on which source,
 * that the main theme plays on underneath, and how the listener's volume follows the audio flag.
 * SetUp and TearDown both reset the AppAudioSource singleton, so a test starts with a fresh one
 * and takes it through Audio(), which runs the frame the player needs to start. Playing() turns a
 * source's state into one string, so a single comparison covers both whether it plays and what it
 * plays.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "ui/audio/AppAudioSource.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

// The game's own sounds on the silent backend, which keeps time on the test clock.
class GameAudio : public ui_widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::AudioSystem::ForceSilent(true);
        // The volume is global and outlives a test. The last test here leaves it at 0, so it is
        // put back to 1 on the way in and on the way out.
        engine::AudioListener::SetVolume(1);
        AppAudioSource::ResetInstance();
        engine::Application::SetAssetsPath(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        // The player is dropped before the audio system under it is reset, and the base fixture
        // goes last, in the reverse order of SetUp.
        AppAudioSource::ResetInstance();
        engine::AudioListener::SetVolume(1);
        engine::AudioSystem::ResetForTests();
        engine::AudioSystem::ForceSilent(false);
        WidgetTest::TearDown();
    }
    AppAudioSource& Audio() {
        AppAudioSource* audio = AppAudioSource::Instance();
        Frames(1);  // started: clips loaded, the theme playing
        return *audio;
    }
    static std::string Playing(const engine::Handle<engine::AudioSource>& source) {
        // Tested before the clip, because a stopped source may still hold one and would otherwise
        // be reported as playing it.
        if (!source->IsPlaying()) return "silent";
        return source->Clip() ? source->Clip()->Name() : "no clip";
    }
};

TEST_F(GameAudio, StartsTheMainThemeWithEveryClipLoaded) {
    AppAudioSource& audio = Audio();
    EXPECT_EQ(audio.ClipCount(), 12u);
    EXPECT_EQ(Playing(audio.musicSource), "MainTheme");
    EXPECT_TRUE(audio.musicSource->Loop());
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(GameAudio, EachSoundPlaysOnItsOwnSource) {
    AppAudioSource& audio = Audio();
    using Op = void (*)(AppAudioSource&);
    struct Case {
        // A lambda without captures converts to a plain function pointer, so the table needs no
        // wrapper. The source is a pointer to member, applied to the player inside the loop.
        Op play;
        engine::Handle<engine::AudioSource> AppAudioSource::*source;
        const char* clip;
    };
    const Case cases[] = {
        {[](AppAudioSource& a) { a.PlayDefaultSound(); }, &AppAudioSource::soundSource, "ButtonPress_Default"},
        {[](AppAudioSource& a) { a.PlayCoinsSound(); }, &AppAudioSource::soundSource, "ButtonPress_Coins"},
        {[](AppAudioSource& a) { a.PlayModifiicationSound("Dock"); }, &AppAudioSource::soundSource, "ButtonPress_Build"},
        {[](AppAudioSource& a) { a.PlayModifiicationSound("Tech"); }, &AppAudioSource::techAudioSource,
         "ButtonPress_TechPurchase"},
        {[](AppAudioSource& a) { a.PlayModifiicationSound("Crafting"); }, &AppAudioSource::soundSource,
         "ButtonPress_Craft"},
        {[](AppAudioSource& a) { a.PlayModifiicationSound("Leader"); }, &AppAudioSource::soundSource,
         "ButtonPress_Default"},
        {[](AppAudioSource& a) { a.PlayPrestigeSound(); }, &AppAudioSource::legacyAudioSource, "ButtonPress_Prestige"},
        {[](AppAudioSource& a) { a.PlayDiamondSound(); }, &AppAudioSource::diamondSource, "ButtonPress_Diamond"},
        {[](AppAudioSource& a) { a.PlayBattleMusic(); }, &AppAudioSource::battleSource, "BattleTheme"},
        {[](AppAudioSource& a) { a.PlayBattleHorn(); }, &AppAudioSource::battleHornSource, "Battle_Horn"},
        {[](AppAudioSource& a) { a.PlayBattleWin(); }, &AppAudioSource::soundSource, "Battle_Win"},
    };
    // Several cases share soundSource and replace each other's clip there, so the check has to
    // follow its own call directly.
    for (const auto& c : cases) {
        c.play(audio);
        EXPECT_EQ(Playing(audio.*c.source), c.clip);
    }
    EXPECT_EQ(Playing(audio.musicSource), "MainTheme");  // under everything, the battle theme too
    audio.StopBattleMusic();
    EXPECT_EQ(Playing(audio.battleSource), "silent");
}

TEST_F(GameAudio, RestartsReplaysAndSilencesAsThePurchasesNeed) {
    AppAudioSource& audio = Audio();
    audio.PlayDefaultSound();
    // One long frame of 0.05 s moves playback clearly off zero. No frame runs after the second
    // click, so its time can be compared with exactly 0.
    clock.SetFrameStep(0.05);
    Frames(1);
    ASSERT_GT(audio.soundSource->Time(), 0.0f);
    audio.PlayDefaultSound();  // a quick second click starts it again
    EXPECT_EQ(audio.soundSource->Time(), 0.0f);

    audio.PlayCoinsSound();
    audio.PlayModifiicationSound("Legacy");  // no sound of its own: the last one again
    EXPECT_EQ(Playing(audio.soundSource), "ButtonPress_Coins");

    audio.PlayDiamondSound();
    // The boost sound also stops the diamond source and takes its clip away, then plays on the
    // shop source.
    audio.PlayBoostSound();
    EXPECT_EQ(Playing(audio.diamondSource), "silent");
    EXPECT_FALSE(audio.diamondSource->Clip());
    EXPECT_EQ(Playing(audio.shopAudioSource), "ButtonPress_Boost");
}

TEST_F(GameAudio, TheAudioFlagSilencesWithoutStoppingTheTheme) {
    AppAudio session;
    // Set before Audio() creates the player, so the next check also shows that starting the player
    // does not raise the volume again.
    session.SetMasterVolume(0);  // the profile's flag off at start
    AppAudioSource& audio = Audio();
    EXPECT_EQ(engine::AudioListener::GetVolume(), 0.0f);
    Frames(4);
    const float before = audio.musicSource->Time();
    // The argument means that audio is on: true brings the volume to 1, false brings it to 0.
    AppAudioSource::MuteAudio(true);
    EXPECT_EQ(engine::AudioListener::GetVolume(), 1.0f);
    EXPECT_EQ(Playing(audio.musicSource), "MainTheme");
    // No frame has run since the first reading, so a smaller time here would mean that the theme
    // had been started over.
    EXPECT_GE(audio.musicSource->Time(), before);
    AppAudioSource::MuteAudio(false);
    EXPECT_EQ(engine::AudioListener::GetVolume(), 0.0f);
}

}  // namespace
