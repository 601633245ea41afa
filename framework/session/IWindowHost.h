#pragma once

#include <string>

namespace Session {

// The main window host: one main window shown at a time, by class name.
class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    // A main window class of this name exists.
    virtual bool HasWindowClass(const std::string& className) const = 0;
    // Shows it, creating it on first use; nothing when it is already shown.
    virtual void ShowWindow(const std::string& className) = 0;
    // The class name of the window now shown; empty when none.
    virtual std::string CurrentWindow() const = 0;
};

}  // namespace Session
