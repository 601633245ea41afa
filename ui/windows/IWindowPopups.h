#pragma once

#include <string>

// What the window host and its windows need of the popups, without knowing the
// popup classes: the popups controller implements it and hands itself over in
// its Initialize.
class IWindowPopups {
public:
    virtual ~IWindowPopups() = default;
    // True while any popup is open, and for the rest of a frame in which one
    // closed: one Escape must not close a popup and also move the host.
    virtual bool BackKeyTakenByPopups() const = 0;
    // A text popup with a title, as a window's info button opens it.
    virtual void ShowInfo(const std::string& title, const std::string& text) = 0;
    virtual void PlayDefaultSound() = 0;
};
