#include "engine/render/WindowInputSource.h"

#include <SDL.h>

#include "engine/render/RenderHost.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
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
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::None;
}

// SDL numbers buttons 1 left, 2 middle, 3 right; the game 0 primary, 1 secondary, 2 middle.
int ToButton(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    if (button == SDL_BUTTON_MIDDLE) return 2;
    return button;
}

}  // namespace

WindowInputSource::WindowInputSource(RenderHost& host) : host_(host) {
    host_.SetEventListener([this](const SDL_Event& event) {
        if (EventSystem* events = EventSystem::Current()) {
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) SDL_GetWindowSize(window, &w, &h);
            Translate(event, *events, w, h);
        }
    });
}

WindowInputSource::~WindowInputSource() { host_.SetEventListener(nullptr); }

void WindowInputSource::Poll(EventSystem&) { host_.PumpEvents(); }

void WindowInputSource::Translate(const SDL_Event& event, EventSystem& events, int windowWidth, int windowHeight) {
    // Window points (y down, window units) to screen pixels (y up); they differ on high-density displays.
    auto toScreen = [&](int x, int y) {
        const float sx = windowWidth > 0 ? static_cast<float>(Screen::Width()) / windowWidth : 1.f;
        const float sy = windowHeight > 0 ? static_cast<float>(Screen::Height()) / windowHeight : 1.f;
        return Vector2((x + 0.5f) * sx, Screen::Height() - (y + 0.5f) * sy);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            events.PointerDown(toScreen(event.button.x, event.button.y), 0, ToButton(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            events.PointerUp(toScreen(event.button.x, event.button.y), 0, ToButton(event.button.button));
            break;
        case SDL_MOUSEMOTION: events.PointerMove(toScreen(event.motion.x, event.motion.y), 0); break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            events.Scroll(toScreen(x, y), Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN)
                events.KeyDown(key);
            else
                events.KeyUp(key);
            break;
        }
        case SDL_TEXTINPUT: events.TextInput(event.text.text); break;
        default: break;
    }
}

}  // namespace engine
