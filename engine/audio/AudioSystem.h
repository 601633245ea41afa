#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine {

// The sound output, opened on first use: SDL2_mixer on the device SDL picks (in
// tests the "dummy" driver through SDL_AUDIODRIVER), or, when no device opens, a
// silent backend that keeps time so every question still has a sensible answer.
// Every sound plays on a mixer channel of its own, so music and effects mix.
class AudioSystem {
public:
    enum class Backend { None, Mixer, Silent };

    // Opens the output when not open yet; returns the backend in use.
    static Backend Open();
    static Backend Current();
    // The driver SDL opened ("pulseaudio", "dummy", ...), empty when silent.
    static std::string DriverName();
    // Tests: the silent backend whatever devices exist (call before anything plays).
    static void ForceSilent(bool silent);
    // Closes the output (the next use opens it again) and forgets the channels.
    static void ResetForTests();

    // Global volume 0..1 over every sound (the audio listener's).
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetPaused(bool paused);
    static bool Paused();

    // Engine use by AudioSource. A voice is a playing sound; its id is never reused.
    using VoiceId = uint64_t;
    // 0 when the sound could not start (no free channel, no clip).
    static VoiceId Start(Mix_Chunk* chunk, float length, bool loop, float volume);
    static void Stop(VoiceId voice);
    static bool IsPlaying(VoiceId voice);
    static void SetVolume(VoiceId voice, float volume);
    // Seconds since the voice started, 0 when it is not playing.
    static float Elapsed(VoiceId voice);
    static int PlayingCount();
};

}  // namespace engine
