/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what the controls make of them. Feed
 * only queues and EventSystem::Process dispatches, so each batch is fed first and then processed
 * once. Mouse rows count from the top of the window, while the canvas counts from the bottom.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SdlInputSource.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiSdlInputTest : public ui_test::UiTest {
protected:
    // Fills only the button part of the event, so type has to be a button press or release.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
};

TEST_F(UiSdlInputTest, WindowEventsBecomeClicksKeysAndText) {
    RectTransform& root = MakeCanvas();
    // Bottom-left 200 x 200 of the screen: window rows 1720..1920.
    Image& image = ImageBox(root, "button", 0, 0, 200, 200);
    int clicks = 0;
    image.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++clicks; });
    Image& fieldImage = ImageBox(root, "field", 500, 0, 200, 200);
    auto& field = fieldImage.GetGameObject().AddComponent<InputField>();

    EventSystem events;
    auto owned = std::make_unique<SdlInputSource>();
    SdlInputSource& sdl = *owned;
    events.AddSource(std::move(owned));

    // Row 1800 of 1920 lies 120 units above the bottom edge, inside the button's 0..200.
    sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 1800));
    sdl.Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 1800));
    EXPECT_EQ(clicks, 0) << "dispatched with the next frame's input";
    events.Process();
    EXPECT_EQ(clicks, 1);

    // A finger, and the mouse echo SDL makes of it, count once.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so the same point is divided by the
    // window size.
    finger.tfinger.x = 100.0f / 1080;
    finger.tfinger.y = 1800.0f / 1920;
    sdl.Feed(finger);
    sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 1800, SDL_TOUCH_MOUSEID));
    finger.type = SDL_FINGERUP;
    sdl.Feed(finger);
    sdl.Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 1800, SDL_TOUCH_MOUSEID));
    events.Process();
    EXPECT_EQ(clicks, 2);

    int backs = 0;
    auto subscription = events.BackPressed().Subscribe([&](Unit) { ++backs; });
    // Column 600 falls in the field's 500..700, so this click focuses it before the text later in
    // the same batch arrives.
    sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 600, 1800));
    sdl.Feed(Mouse(SDL_MOUSEBUTTONUP, 600, 1800));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ok");
    sdl.Feed(text);
    // The press and release together count as one back, and the text fed before them is kept.
    sdl.Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    sdl.Feed(Key(SDL_KEYUP, SDLK_AC_BACK));
    events.Process();
    EXPECT_EQ(field.GetText(), "ok");
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(field.IsFocused()) << "the back key ends the edit";
    subscription.Dispose();
}

}  // namespace
