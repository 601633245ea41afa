/*
 * Keeps a table of playing sounds by voice id, backed by mixer channels or, without a device, by
 * clock arithmetic alone. Start opens the output, drops finished voices, claims a channel and
 * returns an id; the other voice calls look that id up and check that it is live. The mixer reuses
 * channels, so channelOwner records which voice last took each one. All state is one static object
 * without a lock, so calls must come from one thread at a time.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int initialChannels = 32;
constexpr int maxChannels = 256;

struct Voice {
    int Channel = -1;  // -1 on the silent backend
    double Start = 0;  // realtime seconds
    float Length = 0;
    bool Loop = false;
};

struct State {
    AudioSystem::Backend backend = AudioSystem::Backend::None;
    bool forceSilent = false;
    bool ownsSubsystem = false;
    bool warnedChannels = false;
    float masterVolume = 1;
    bool paused = false;
    double pausedAt = 0;
    std::string driver;
    // Starts at 1 because 0 means no voice, both to callers and in channelOwner.
    AudioSystem::VoiceId nextVoice = 1;
    std::unordered_map<AudioSystem::VoiceId, Voice> voices;
    std::vector<AudioSystem::VoiceId> channelOwner;
};

State& state() {
    static State s;
    return s;
}

// The voice clock, which stands still during a pause. A voice started at 10 s and paused at 12 s
// reads 2 s throughout; resuming at 20 s moves its start to 18, so it goes on from 2 s.
double Now() {
    auto& s = state();
    return s.paused ? s.pausedAt : Time::RealtimeSinceStartup();
}

// Adding a half rounds to the nearest step: with the mixer's maximum of 128, 0.7 gives 89.6 + 0.5,
// cut to 90.
int ToMixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// A mixer voice is live while it still owns its channel and the channel is busy; without the owner
// test an old id would answer for a newer sound. A silent voice is live until its length has
// passed, or until stopped when it loops; a length of 0 is over at once.
bool VoiceLive(AudioSystem::VoiceId id, const Voice& voice) {
    auto& s = state();
    if (voice.Channel >= 0) {
        return voice.Channel < static_cast<int>(s.channelOwner.size()) && s.channelOwner[voice.Channel] == id &&
               Mix_Playing(voice.Channel) != 0;
    }
    return voice.Loop || Now() - voice.Start < voice.Length;
}

void ForgetFinished() {
    auto& s = state();
    std::erase_if(s.voices, [](const auto& entry) { return !VoiceLive(entry.first, entry.second); });
}

// Storing Silent also keeps Open from trying the device again on every sound.
void GoSilent(const std::string& why) {
    auto& s = state();
    s.backend = AudioSystem::Backend::Silent;
    s.driver.clear();
    Debug::LogWarning("Audio: no sound device (" + why + "); sounds play silently");
}

}  // namespace

AudioSystem::Backend AudioSystem::Open() {
    auto& s = state();
    if (s.backend != Backend::None) return s.backend;
    if (s.forceSilent) {
        s.backend = Backend::Silent;
        return s.backend;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            GoSilent(SDL_GetError());
            return s.backend;
        }
        // Remembered so that only a subsystem started here is shut down here; other code may
        // already be using SDL audio.
        s.ownsSubsystem = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        GoSilent(Mix_GetError());
        if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
        return s.backend;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(initialChannels);
    s.channelOwner.assign(initialChannels, 0);
    // A volume set before the output was open was only stored, and reaches the mixer here.
    Mix_MasterVolume(ToMixerVolume(s.masterVolume));
    if (s.paused) Mix_Pause(-1);
    const char* driver = SDL_GetCurrentAudioDriver();
    s.driver = driver ? driver : "";
    s.backend = Backend::Mixer;
    Debug::Log("Audio: SDL2_mixer on the '" + s.driver + "' driver");
    return s.backend;
}

AudioSystem::Backend AudioSystem::Current() { return state().backend; }
std::string AudioSystem::DriverName() { return state().driver; }

void AudioSystem::ForceSilent(bool silent) {
    auto& s = state();
    // An open output of the wrong kind is closed, which also drops its voices, volume and pause;
    // the next Open chooses again.
    if (s.backend != Backend::None && silent != (s.backend == Backend::Silent)) ResetForTests();
    s.forceSilent = silent;
}

void AudioSystem::ResetForTests() {
    auto& s = state();
    if (s.backend == Backend::Mixer) {
        // Channels stop first, then the mixer closes, and the SDL subsystem beneath it goes last.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The forced choice outlives the reset, or a test that resets would open a real device.
    bool force = s.forceSilent;
    s = State{};
    s.forceSilent = force;
}

void AudioSystem::SetMasterVolume(float volume) {
    auto& s = state();
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (s.backend == Backend::Mixer) Mix_MasterVolume(ToMixerVolume(s.masterVolume));
}

float AudioSystem::MasterVolume() { return state().masterVolume; }

void AudioSystem::SetPaused(bool paused) {
    auto& s = state();
    // Pausing twice would otherwise move pausedAt forward and lose part of the gap.
    if (paused == s.paused) return;
    if (paused) {
        s.pausedAt = Time::RealtimeSinceStartup();
    } else {
        // Silent voices keep their place: their clocks skip the pause.
        double gap = Time::RealtimeSinceStartup() - s.pausedAt;
        for (auto& [id, voice] : s.voices) voice.Start += gap;
    }
    s.paused = paused;
    if (s.backend == Backend::Mixer) paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

bool AudioSystem::Paused() { return state().paused; }

AudioSystem::VoiceId AudioSystem::Start(Mix_Chunk* chunk, float length, bool loop, float volume) {
    auto& s = state();
    Open();
    // Voices that run out by themselves get no Stop, so this keeps the table from growing.
    ForgetFinished();
    Voice voice;
    voice.Start = Now();
    voice.Length = length;
    voice.Loop = loop;
    if (s.backend == Backend::Mixer) {
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // With no channel free the pool doubles, from 32 to 64, 128 and at last 256, and the play
        // is tried again after each step.
        while (channel < 0 && static_cast<int>(s.channelOwner.size()) < maxChannels) {
            int count = static_cast<int>(s.channelOwner.size()) * 2;
            Mix_AllocateChannels(count);
            s.channelOwner.resize(count, 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            if (!s.warnedChannels) Debug::LogWarning(std::string("Audio: a sound could not start: ") + Mix_GetError());
            s.warnedChannels = true;
            return 0;
        }
        Mix_Volume(channel, ToMixerVolume(volume));
        // A channel started during a pause would sound at once; paused here, it waits for the
        // general resume.
        if (s.paused) Mix_Pause(channel);
        voice.Channel = channel;
    }
    VoiceId id = s.nextVoice++;
    // Taking the channel over ends any earlier voice's claim to it.
    if (voice.Channel >= 0) s.channelOwner[voice.Channel] = id;
    s.voices.emplace(id, voice);
    return id;
}

void AudioSystem::Stop(VoiceId id) {
    auto& s = state();
    auto it = s.voices.find(id);
    // Stopping a voice already stopped or forgotten does nothing, so callers may keep ids of ended
    // sounds.
    if (it == s.voices.end()) return;
    if (VoiceLive(id, it->second) && it->second.Channel >= 0) Mix_HaltChannel(it->second.Channel);
    if (it->second.Channel >= 0) s.channelOwner[it->second.Channel] = 0;
    s.voices.erase(it);
}

bool AudioSystem::IsPlaying(VoiceId id) {
    auto& s = state();
    auto it = s.voices.find(id);
    return it != s.voices.end() && VoiceLive(id, it->second);
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
    auto& s = state();
    auto it = s.voices.find(id);
    if (it == s.voices.end() || !VoiceLive(id, it->second)) return;
    // A silent voice has no channel, so its volume is not kept.
    if (it->second.Channel >= 0) Mix_Volume(it->second.Channel, ToMixerVolume(volume));
}

float AudioSystem::Elapsed(VoiceId id) {
    auto& s = state();
    auto it = s.voices.find(id);
    if (it == s.voices.end() || !VoiceLive(id, it->second)) return 0;
    double t = Now() - it->second.Start;
    // A loop reports its place within the current round: 7.5 s into a 3 s clip gives 1.5. The
    // length test avoids a remainder by zero, which is not a number.
    if (it->second.Loop && it->second.Length > 0) t = std::fmod(t, static_cast<double>(it->second.Length));
    return static_cast<float>(t);
}

int AudioSystem::PlayingCount() {
    // Paused sounds still count, since the mixer reports a paused channel as playing.
    ForgetFinished();
    return static_cast<int>(state().voices.size());
}

}  // namespace engine
