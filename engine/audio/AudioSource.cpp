/*
 * Plays one main sound and any number of layered one-shots by holding voice ids from AudioSystem.
 * A voice_ of 0 means no main sound; one-shots are kept in a list with their own scale, so volume
 * and mute changes reach them too. Disabling and destroying both go through Stop, which ends both
 * kinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/assets/ComponentClasses.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

REGISTER_TEMPLATE_COMPONENT(engine::AudioSource);
REGISTER_TEMPLATE_COMPONENT(engine::AudioListener);

namespace engine {

void AudioSource::Describe(reflect::TypeBuilder<AudioSource>& type) {
    type.Property("Clip", &AudioSource::ClipPath, &AudioSource::SetClipPath)
        .Property("Loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("Mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property("PlayOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
}

std::string AudioSource::ClipPath() const { return clip_ ? clip_->Path() : std::string(); }

// A path that finds no sound leaves the source silent; AudioClip::Load has said why.
void AudioSource::SetClipPath(const std::string& path) { SetClip(path.empty() ? nullptr : AudioClip::Load(path)); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not cut off the sound that is playing.
    if (clip == clip_) return;
    // Stop before the old clip is released: the mixer plays straight from the samples it owns.
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) AudioSystem::SetVolume(voice_, EffectiveVolume());
    for (const auto& shot : oneShots_) AudioSystem::SetVolume(shot.Voice, EffectiveVolume(shot.Scale));
}

// volume_ keeps its value while muted; running it through SetVolume again pushes 0 or the old
// level to the sounds already playing.
void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    SetVolume(volume_);
}

// The product is clamped too: volume 0.5 with scale 3 gives 1.5, which plays as 1.
float AudioSource::EffectiveVolume(float scale) const { return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        // The usual engine rule: a source that is switched off stays quiet.
        if (!warnedInactive_) Debug::LogWarning("AudioSource.Play on '" + Name() + "': the source is not active; nothing plays");
        warnedInactive_ = true;
        return;
    }
    // The old sound stops before the clip is checked, so Play without a clip also silences the
    // source. The loop flag is read only here, so SetLoop takes effect at the next Play.
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    voice_ = AudioSystem::Start(clip_->Chunk(), clip_->Length(), loop_, EffectiveVolume());
}

void AudioSource::Stop() {
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
    StopOneShots();
}

void AudioSource::StopOneShots() {
    for (const auto& shot : oneShots_) AudioSystem::Stop(shot.Voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // Finished shots are dropped here, which also lets go of their clips.
    std::erase_if(oneShots_, [](const OneShot& shot) { return !AudioSystem::IsPlaying(shot.Voice); });
    auto voice = AudioSystem::Start(clip->Chunk(), clip->Length(), false, EffectiveVolume(volumeScale));
    if (voice) oneShots_.push_back({voice, volumeScale, clip});
}

// voice_ keeps its id after the sound has run out, so the system has to be asked.
bool AudioSource::IsPlaying() const { return voice_ && AudioSystem::IsPlaying(voice_); }

float AudioSource::Time() const { return voice_ ? AudioSystem::Elapsed(voice_) : 0.0f; }

// Runs at each enabling, not just the first.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
