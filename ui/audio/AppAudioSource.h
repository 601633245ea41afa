#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "framework/session/IAppAudio.h"
#include "framework/singletons/TesselSingleton.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// All of the game's music and sounds, one source per kind of sound so that a
// purchase does not cut the music or the click of the popup that opened it.
class AppAudioSource : public TesselSingleton<AppAudioSource> {
public:
    static constexpr std::string_view path = "Sounds/";
    // Loaded in this order, each stored under its name.
    static constexpr std::string_view ClipNames[] = {
        "ButtonPress_Build", "ButtonPress_TechPurchase", "ButtonPress_Craft", "ButtonPress_Default",
        "ButtonPress_Coins", "ButtonPress_Prestige",     "ButtonPress_Boost", "BattleTheme",
        "Battle_Horn",       "Battle_Win",               "ButtonPress_Diamond", "MainTheme"};

    engine::Handle<engine::AudioListener> audioListener;
    engine::Handle<engine::AudioSource> musicSource;
    engine::Handle<engine::AudioSource> soundSource;
    engine::Handle<engine::AudioSource> shopAudioSource;
    engine::Handle<engine::AudioSource> legacyAudioSource;
    engine::Handle<engine::AudioSource> techAudioSource;
    engine::Handle<engine::AudioSource> diamondSource;
    engine::Handle<engine::AudioSource> battleSource;
    engine::Handle<engine::AudioSource> battleHornSource;

    void PlayMainTheme();
    void PlayDefaultSound();
    void PlayCoinsSound();
    // The purchase sound of a kind of modification; an unknown kind replays the last sound.
    void PlayModifiicationSound(std::string_view modificationType);
    void PlayPrestigeSound();
    void PlayBoostSound();
    void PlayDiamondSound();
    void PlayBattleMusic();
    void StopBattleMusic();
    void PlayBattleHorn();
    void PlayBattleWin();
    // true turns the sound on (listener volume 1), false off (0).
    static void MuteAudio(bool mute);

    // The clip stored under name, null when it did not load.
    std::shared_ptr<engine::AudioClip> Clip(std::string_view name) const;
    std::size_t ClipCount() const { return audioClips.size(); }

    static void Describe(engine::reflect::TypeBuilder<AppAudioSource>& type);

protected:
    // A scene without its sources gets default ones (looping themes), so the game is never mute by omission.
    void Awake() override;
    void Start() override;

private:
    void Play(const engine::Handle<engine::AudioSource>& source, std::string_view clip);
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> audioClips;
};

// The session's audio switch: the listener volume over every sound.
class AppAudio final : public Session::IAppAudio {
public:
    void SetMasterVolume(float volume) override { engine::AudioListener::SetVolume(volume); }
};
