#pragma once

#include <string>

// What a casino game reports beyond the inventory; bound by the game.
class ICasinoReports {
public:
    virtual ~ICasinoReports() = default;
    // A game-progress event, not sent at once.
    virtual void SendProgressEvent(const std::string& name) = 0;
    virtual void FireSaveRequest() = 0;
};
