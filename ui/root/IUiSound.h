#pragma once

// The default button sound, as popups, windows and bars play it. Bound in the
// container by the game's audio; where nothing is bound the screens stay silent.
class IUiSound {
public:
    virtual ~IUiSound() = default;
    virtual void PlayDefaultSound() = 0;
};
