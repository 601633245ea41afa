#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Math.h"

namespace engine {

enum class KeyCode {
    None, Escape, Return, KeypadEnter, Backspace, Tab, Space, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow, Home, End, BackQuote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "Escape", "Return" (or "Enter"), "Backspace", "LeftArrow" (or "Left"), "F1"...; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

// The input state of the current frame, as the event system saw it. "Down" and
// "Up" are true for the one frame the change happened in. Mouse and touch are
// one pointer; button 0 is the primary button or a finger.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, y up.
    static Vector2 MousePosition();
    // Text typed this frame (UTF-8).
    static const std::string& InputString();

    // Fed by the event system.
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);
    static void AddInputString(std::string_view text);
    static void Reset();
};

}  // namespace engine
