#pragma once

namespace Session {

// The game's audio as the session sets it up.
class IAppAudio {
public:
    virtual ~IAppAudio() = default;
    // 1 plays, 0 mutes.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace Session
