#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A sound in memory. Loaded by resource path under assets/Resources
// ("Sounds/ButtonPress_Default"; ".wav" then ".ogg" is tried when no extension is
// given). On the silent backend a clip holds no samples but knows its length
// (WAV only; an OGG clip reads as 0 s there).
class AudioClip {
public:
    // Null when the file is missing or unreadable; logged once per path.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    float Length() const { return length_; }
    // Null on the silent backend.
    Mix_Chunk* Chunk() const { return chunk_.get(); }

    struct Key {};
    AudioClip(Key, std::string name, std::string path, float length, std::shared_ptr<Mix_Chunk> chunk);

private:
    std::string name_;
    std::string path_;
    float length_ = 0;
    std::shared_ptr<Mix_Chunk> chunk_;
};

}  // namespace engine
