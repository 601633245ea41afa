#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {
namespace reflect {
template <typename T>
class TypeBuilder;
}

// Plays clips on the object. Play() starts the clip from the beginning (a sound
// still playing restarts); PlayOneShot layers a clip over it without touching the
// source's own sound. Disabling or destroying the source stops what it plays.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    // Seconds into the source's own sound.
    float Time() const;

    // The clip by resource path ("" for none), as templates name it.
    std::string ClipPath() const;
    void SetClipPath(const std::string& path);

    // Template fields: "Clip" (a resource path), "Loop", "Volume", "Mute", "PlayOnAwake".
    static void Describe(reflect::TypeBuilder<AudioSource>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume(float scale = 1.0f) const;
    void StopOneShots();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool warnedInactive_ = false;
    AudioSystem::VoiceId voice_ = 0;
    struct OneShot {
        AudioSystem::VoiceId Voice;
        float Scale;
        std::shared_ptr<AudioClip> Clip;  // its samples must outlive the sound
    };
    std::vector<OneShot> oneShots_;
};

// The ears of the scene: one global volume over every sound (0 silences all,
// without stopping anything) and a global pause.
class AudioListener : public Component {
public:
    static float GetVolume() { return AudioSystem::MasterVolume(); }
    static void SetVolume(float volume) { AudioSystem::SetMasterVolume(volume); }
    static bool GetPause() { return AudioSystem::Paused(); }
    static void SetPause(bool paused) { AudioSystem::SetPaused(paused); }
};

}  // namespace engine
