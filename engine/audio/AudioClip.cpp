/*
 * Turns a resource path into a clip: the path is normalized, matched to a file below the resources
 * root, then decoded by the mixer or, on the silent backend, only measured. Loading opens the
 * audio output first, because the backend decides whether the clip carries samples. Failures are
 * logged here and come back as null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "engine/assets/ResourcePath.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// The set lasts as long as the process, so a path that fails again later stays quiet even when the
// reason differs.
void LogOnce(const std::string& path, const std::string& why) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) Debug::LogWarning("AudioClip: can't load '" + path + "': " + why);
}

// Length is bytes divided by bytes per second. For 16-bit stereo at 44100 Hz a frame is 16 / 8 * 2
// = 4 bytes, so 352800 bytes give 2 s. A rate or frame size of zero gives 0 rather than a division
// by zero.
float SecondsOf(Uint32 bytes, int frequency, Uint16 format, int channels) {
    int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (frequency <= 0 || bytesPerFrame <= 0) return 0;
    return static_cast<float>(bytes) / static_cast<float>(frequency * bytesPerFrame);
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, std::string path, float length, std::shared_ptr<Mix_Chunk> chunk)
    : name_(std::move(name)), path_(std::move(path)), length_(length), chunk_(std::move(chunk)) {}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    const std::string relative = NormalizeResourcePath(resourcePath);
    const auto root = Application::AssetsPath() / "Resources";
    const std::string extension = std::filesystem::path(relative).extension().string();
    std::vector<std::string> candidates;
    if (extension == ".wav" || extension == ".ogg") {
        candidates.push_back(relative);
    } else {
        // Other extensions count as part of the name: "Hit.v2" is tried as "Hit.v2.wav", then
        // "Hit.v2.ogg".
        candidates = {relative + ".wav", relative + ".ogg"};
    }

    std::optional<std::filesystem::path> file;
    for (const auto& candidate : candidates) {
        std::string error;
        auto resolved = ResolveInsideRoot(root, candidate, &error);
        if (!resolved) {
            LogOnce(std::string(resourcePath), error.empty() ? "not a resource path" : error);
            // A candidate that can't be resolved ends the load; only one that resolves but is no
            // regular file lets the next be tried.
            return nullptr;
        }
        std::error_code ec;
        if (std::filesystem::is_regular_file(*resolved, ec)) {
            file = resolved;
            break;
        }
    }
    if (!file) {
        LogOnce(std::string(resourcePath), "no such sound");
        return nullptr;
    }

    const std::string name = std::filesystem::path(relative).stem().string();
    const std::string pathText = file->string();
    if (AudioSystem::Open() == AudioSystem::Backend::Mixer) {
        Mix_Chunk* raw = Mix_LoadWAV(pathText.c_str());
        if (!raw) {
            LogOnce(std::string(resourcePath), Mix_GetError());
            return nullptr;
        }
        // Safe after the mixer has closed too: it then only frees the samples.
        std::shared_ptr<Mix_Chunk> chunk(raw, Mix_FreeChunk);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // The mixer converts samples to the output's format while loading, so the length must be
        // computed from the opened format, not the file's.
        Mix_QuerySpec(&frequency, &format, &channels);
        return std::make_shared<AudioClip>(Key{}, name, relative, SecondsOf(raw->alen, frequency, format, channels),
                                           std::move(chunk));
    }

    // Silent: read the header only for the length.
    float length = 0;
    if (file->extension() == ".wav") {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(pathText.c_str(), &spec, &buffer, &bytes)) {
            LogOnce(std::string(resourcePath), SDL_GetError());
            return nullptr;
        }
        // No conversion happens here, so the file's own format is the right one.
        length = SecondsOf(bytes, spec.freq, spec.format, spec.channels);
        SDL_FreeWAV(buffer);
    }
    return std::make_shared<AudioClip>(Key{}, name, relative, length, nullptr);
}

}  // namespace engine
