/*
 * Turns SDL window events into calls on the event system in two stages. Feed filters each event,
 * converts positions to screen units with y up and appends a record to queue_; Poll later empties
 * the queue in arrival order and dispatches each record. Nothing reaches the event system from
 * Feed itself, so handlers run only while Poll does.
 */
#include "engine/ui/SdlInputSource.h"

#include <SDL.h>

#include <string>

#include "engine/ui/Screen.h"

namespace engine {

// One record shape serves every kind, with unused fields left at their defaults. For Wheel,
// Position holds the scroll travel and not a place.
struct SdlInputSource::Queued {
    enum class Kind { Down, Move, Up, Wheel, KeyDown, KeyUp, Text } What;
    Vector2 Position;
    int Button = 0;
    KeyCode Key = KeyCode::None;
    std::string Typed;
};

// Defined here because the header only declares Queued, and the vector needs the complete type to
// destroy its elements.
SdlInputSource::SdlInputSource() = default;
SdlInputSource::~SdlInputSource() = default;

namespace {

// Keys without a mapping become None, which Feed drops; letters therefore arrive only as text
// input.
KeyCode FromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: break;
    }
    // Maps by distance from F1, so F3 is F1 plus 2. This needs F1 to F12 to be consecutive in
    // KeyCode, as they are in SDL.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::None;
}

int ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Starts from the screen size, so an event whose window cannot be found is converted at a scale of
// 1.
void WindowSize(Uint32 windowId, int& w, int& h) {
    w = Screen::Width();
    h = Screen::Height();
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
}

}  // namespace

// Window units can differ from pixels on high-density displays. In an 800x600 window on a
// 1600x1200 screen, (100, 50) becomes (200, 1100): both axes double, then y is flipped. An empty
// window size falls back to a scale of 1.
Vector2 SdlInputSource::WindowToScreen(float x, float y, int windowWidth, int windowHeight) {
    float sx = windowWidth > 0 ? float(Screen::Width()) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(Screen::Height()) / float(windowHeight) : 1.0f;
    return {x * sx, float(Screen::Height()) - y * sy};
}

void SdlInputSource::Feed(const SDL_Event& event) {
    using Kind = Queued::Kind;
    int w = 0, h = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The touch also arrives as a finger event, so queuing its mouse copy would press
            // twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            // Only the primary button presses things; the others have no use yet.
            int button = ButtonFromSdl(event.button.button);
            if (button != 0) return;
            WindowSize(event.button.windowID, w, h);
            queue_.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                              WindowToScreen(float(event.button.x), float(event.button.y), w, h), button, {}, {}});
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            WindowSize(event.motion.windowID, w, h);
            queue_.push_back({Kind::Move, WindowToScreen(float(event.motion.x), float(event.motion.y), w, h), 0, {}, {}});
            return;
        // Normalized positions need no window size: with a screen height of 1000, a y of 0.25 from
        // the top becomes 750 from the bottom. The finger's id is not kept, so several fingers all
        // act as the same pointer.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Fingers report 0..1 of the window.
            Vector2 at{event.tfinger.x * float(Screen::Width()), (1 - event.tfinger.y) * float(Screen::Height())};
            Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down : event.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
            queue_.push_back({kind, at, 0, {}, {}});
            return;
        }
        case SDL_MOUSEWHEEL:
            queue_.push_back({Kind::Wheel, {float(event.wheel.x) * WheelStep, float(event.wheel.y) * WheelStep}, 0, {}, {}});
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = FromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) return;
            // A held key counts as one press, except Backspace, whose repeats let holding it
            // delete several characters.
            if (event.type == SDL_KEYDOWN && event.key.repeat && key != KeyCode::Backspace) return;
            queue_.push_back({event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, {}, 0, key, {}});
            return;
        }
        case SDL_TEXTINPUT:
            // Copies the text, because the SDL event may be gone by the time Poll reads the queue.
            queue_.push_back({Kind::Text, {}, 0, KeyCode::None, std::string(event.text.text)});
            return;
        default: return;
    }
}

void SdlInputSource::Poll(EventSystem& events) {
    using Kind = Queued::Kind;
    std::vector<Queued> pending;
    // Taking the whole queue first means events fed by a handler during dispatch wait for the next
    // Poll and cannot invalidate this loop.
    pending.swap(queue_);
    for (const Queued& q : pending) {
        switch (q.What) {
            case Kind::Down: events.PointerDown(q.Position, 0, q.Button); break;
            case Kind::Move: events.PointerMove(q.Position); break;
            case Kind::Up: events.PointerUp(q.Position, 0, q.Button); break;
            // The wheel record carries no place, so the mouse position is read at dispatch, after
            // earlier records in the queue have been handled.
            case Kind::Wheel: events.Scroll(Input::MousePosition(), q.Position); break;
            case Kind::KeyDown: events.KeyDown(q.Key); break;
            case Kind::KeyUp: events.KeyUp(q.Key); break;
            case Kind::Text: events.TextInput(q.Typed); break;
        }
    }
}

}  // namespace engine
