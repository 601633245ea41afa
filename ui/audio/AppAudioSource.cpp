/*
 * Plays the game's music and sounds by clip name, each kind through its own audio source. Awake
 * makes sure that every source exists, then Start loads the clips into audioClips and begins the
 * main theme. After that the Play methods pick a source and a name and go through Play, which
 * looks the clip up with Clip and puts it on the source. A missing clip or source does not throw
 * here: the lookup gives null and an empty handle is skipped.
 */
#include "ui/audio/AppAudioSource.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace {
// Builds a source on a new child object of owner. Play on awake is switched off because the source
// has no clip yet; Play assigns one and starts it.
engine::Handle<engine::AudioSource> MakeSource(engine::GameObject& owner, const char* name, bool loop, float volume) {
    engine::GameObject& go = engine::GameObject::Create(name, &owner);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return engine::Handle<engine::AudioSource>(&source);
}
}  // namespace

void AppAudioSource::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!audioListener) {
        auto* listener = self.GetComponent<engine::AudioListener>();
        // A listener already on this object is reused, and one is added only when there is none.
        audioListener = engine::Handle<engine::AudioListener>(listener ? listener : &self.AddComponent<engine::AudioListener>());
    }
    // Only empty handles are filled, so a source assigned beforehand keeps its own loop flag and
    // volume. The two music sources loop below full volume, the others play once at volume 1.
    if (!musicSource) musicSource = MakeSource(self, "Music", true, 0.6f);
    if (!soundSource) soundSource = MakeSource(self, "Sound", false, 1);
    if (!shopAudioSource) shopAudioSource = MakeSource(self, "Shop", false, 1);
    if (!legacyAudioSource) legacyAudioSource = MakeSource(self, "Legacy", false, 1);
    if (!techAudioSource) techAudioSource = MakeSource(self, "Tech", false, 1);
    if (!diamondSource) diamondSource = MakeSource(self, "Diamond", false, 1);
    if (!battleSource) battleSource = MakeSource(self, "Battle", true, 0.7f);
    if (!battleHornSource) battleHornSource = MakeSource(self, "BattleHorn", false, 1);
}

void AppAudioSource::Start() {
    // "MainTheme" is loaded from "Sounds/MainTheme" but stored as "MainTheme", the name the Play
    // methods use. A failed load leaves no entry in the map.
    for (std::string_view name : ClipNames) {
        const std::string key(name);
        if (auto clip = engine::AudioClip::Load(std::string(path) + key))
            audioClips[key] = std::move(clip);
        else
            engine::Debug::LogWarning("AppAudioSource: no clip " + std::string(path) + key);
    }
    // Must follow the loop: before it audioClips is empty and the theme would not be found.
    PlayMainTheme();
}

std::shared_ptr<engine::AudioClip> AppAudioSource::Clip(std::string_view name) const {
    // The map's transparent comparator lets find take a string_view without building a string.
    auto it = audioClips.find(name);
    return it == audioClips.end() ? nullptr : it->second;
}

void AppAudioSource::Play(const engine::Handle<engine::AudioSource>& source, std::string_view clip) {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    // An unknown name sets null here, so the source does not keep the clip of an earlier sound.
    s->SetClip(Clip(clip));
    s->Play();
}

void AppAudioSource::PlayMainTheme() { Play(musicSource, "MainTheme"); }
void AppAudioSource::PlayDefaultSound() { Play(soundSource, "ButtonPress_Default"); }
void AppAudioSource::PlayCoinsSound() { Play(soundSource, "ButtonPress_Coins"); }
void AppAudioSource::PlayPrestigeSound() { Play(legacyAudioSource, "ButtonPress_Prestige"); }
void AppAudioSource::PlayBattleMusic() { Play(battleSource, "BattleTheme"); }
void AppAudioSource::PlayBattleHorn() { Play(battleHornSource, "Battle_Horn"); }
void AppAudioSource::PlayBattleWin() { Play(soundSource, "Battle_Win"); }

void AppAudioSource::StopBattleMusic() {
    if (engine::AudioSource* s = battleSource.Get()) s->Stop();
}

void AppAudioSource::PlayModifiicationSound(std::string_view type) {
    // "Dock", for example, sounds like a building. "Tech" has its own source, so it does not
    // replace a clip on soundSource.
    if (type == "Building" || type == "Casino" || type == "Facilities" || type == "CraftingModificator" ||
        type == "Train" || type == "Dock") {
        Play(soundSource, "ButtonPress_Build");
    } else if (type == "Tech") {
        Play(techAudioSource, "ButtonPress_TechPurchase");
    } else if (type == "Crafting") {
        Play(soundSource, "ButtonPress_Craft");
    } else if (type == "Jobs" || type == "Military" || type == "Leader") {
        Play(soundSource, "ButtonPress_Default");
    } else if (engine::AudioSource* s = soundSource.Get()) {
        // No clip is set here, so what plays is the one last put on soundSource: after
        // PlayCoinsSound that is the coins sound.
        s->Play();
    }
}

void AppAudioSource::PlayBoostSound() {
    // Silences a diamond sound still running before the boost starts on another source. Dropping
    // its clip is harmless, since PlayDiamondSound sets it again.
    if (engine::AudioSource* diamond = diamondSource.Get()) {
        diamond->Stop();
        diamond->SetClip(nullptr);
    }
    Play(shopAudioSource, "ButtonPress_Boost");
}

void AppAudioSource::PlayDiamondSound() {
    // A sound that cannot start is not worth failing a purchase over.
    try {
        Play(diamondSource, "ButtonPress_Diamond");
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("AppAudioSource: diamond sound failed: ") + e.what());
    }
}

void AppAudioSource::MuteAudio(bool mute) { engine::AudioListener::SetVolume(mute ? 1.0f : 0.0f); }

void AppAudioSource::Describe(engine::reflect::TypeBuilder<AppAudioSource>& type) {
    // Only the handles are described; audioClips is filled by Start.
    type.Field("audioListener", &AppAudioSource::audioListener)
        .Field("musicSource", &AppAudioSource::musicSource)
        .Field("soundSource", &AppAudioSource::soundSource)
        .Field("shopAudioSource", &AppAudioSource::shopAudioSource)
        .Field("legacyAudioSource", &AppAudioSource::legacyAudioSource)
        .Field("techAudioSource", &AppAudioSource::techAudioSource)
        .Field("diamondSource", &AppAudioSource::diamondSource)
        .Field("battleSource", &AppAudioSource::battleSource)
        .Field("battleHornSource", &AppAudioSource::battleHornSource);
}

REGISTER_TEMPLATE_COMPONENT(AppAudioSource);
