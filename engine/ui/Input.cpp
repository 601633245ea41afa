/*
 * Keeps one process-wide snapshot of keyboard, pointer and typed text, which the feeding functions
 * write and the getters read. Each frame must start with BeginFrame and then feed its events: the
 * call wipes the one-frame Down, Up and text data, so events fed before it are lost. Held buttons
 * and the pointer position carry over between frames.
 */
#include "engine/ui/Input.h"

#include <array>
#include <bitset>

namespace engine {

namespace {

// Relies on F12 being the last enumerator. A key added after it would index past the end of the
// bitsets, which operator[] does not check.
constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::F12) + 1;

struct InputState {
    std::bitset<KeyCount> Held, Down, Up;
    std::bitset<3> MouseHeld, MouseDown, MouseUp;
    Vector2 Mouse;
    std::string Typed;
};

// Built on first use, so it is ready even when called during static initialization.
InputState& State() {
    static InputState state;
    return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

struct KeyName {
    const char* Name;
    KeyCode Code;
};
// The size must match the number of entries: a spare slot would have a null Name, and comparing a
// string_view with that is undefined.
constexpr std::array<KeyName, 31> KeyNames{{
    {"None", KeyCode::None}, {"Escape", KeyCode::Escape}, {"Return", KeyCode::Return},
    {"KeypadEnter", KeyCode::KeypadEnter}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
    {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete}, {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow}, {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
    {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"BackQuote", KeyCode::BackQuote}, {"F1", KeyCode::F1},
    {"F2", KeyCode::F2}, {"F3", KeyCode::F3}, {"F4", KeyCode::F4}, {"F5", KeyCode::F5}, {"F6", KeyCode::F6},
    {"F7", KeyCode::F7}, {"F8", KeyCode::F8}, {"F9", KeyCode::F9}, {"F10", KeyCode::F10}, {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    // Other spellings, after the canonical names so KeyCodeName finds those first.
    {"Enter", KeyCode::Return}, {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}, {"Back", KeyCode::Escape},
}};

}  // namespace

// The match is exact and case-sensitive. "Back" gives Escape, not Backspace.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& k : KeyNames) {
        if (name == k.Name) return k.Code;
    }
    return KeyCode::None;
}

// Returns the first match, so a name read as "Enter" is written back as "Return".
const char* KeyCodeName(KeyCode key) {
    for (const auto& k : KeyNames) {
        if (k.Code == key) return k.Name;
    }
    return "None";
}

bool Input::GetKey(KeyCode key) { return State().Held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return State().Down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return State().Up[Index(key)]; }
// An index outside 0 to 2 reads as not pressed instead of reaching the bitset.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && State().MouseHeld[std::size_t(button)]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && State().MouseDown[std::size_t(button)]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && State().MouseUp[std::size_t(button)]; }
Vector2 Input::MousePosition() { return State().Mouse; }
const std::string& Input::InputString() { return State().Typed; }

void Input::BeginFrame() {
    InputState& s = State();
    s.Down.reset();
    s.Up.reset();
    s.MouseDown.reset();
    s.MouseUp.reset();
    s.Typed.clear();
}

void Input::SetKey(KeyCode key, bool down) {
    InputState& s = State();
    std::size_t i = Index(key);
    // Down is set just on the change, so key repeats while held do not count as new presses. A
    // press and release within one frame leave both Down and Up set, with Held false.
    if (down && !s.Held[i]) s.Down[i] = true;
    if (!down && s.Held[i]) s.Up[i] = true;
    // A release never seen pressed (a key held before start) still counts as released.
    if (!down && !s.Held[i]) s.Up[i] = true;
    s.Held[i] = down;
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    InputState& s = State();
    std::size_t i = std::size_t(button);
    if (down && !s.MouseHeld[i]) s.MouseDown[i] = true;
    // Unlike SetKey, a release without a known press is ignored here.
    if (!down && s.MouseHeld[i]) s.MouseUp[i] = true;
    s.MouseHeld[i] = down;
}

void Input::SetMousePosition(Vector2 position) { State().Mouse = position; }
void Input::AddInputString(std::string_view text) { State().Typed += text; }
// Also forgets held keys, so the next down event for a key still held counts as a fresh press.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
