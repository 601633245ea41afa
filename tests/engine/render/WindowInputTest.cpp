/*
 * Feeds hand-made SDL events through the window's translator and reads the result back from Input.
 * That state is global, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/render/WindowInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;

namespace {

class RenderWindowInput : public render_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        UiSceneTest::TearDown();
    }
};

TEST_F(RenderWindowInput, WindowEventsBecomePointerKeyAndTextInputInScreenPixels) {
    // A 540 x 960 window showing a 1080 x 1920 screen (a high-density display).
    EventSystem events;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 0;
    WindowInputSource::Translate(e, events, 540, 960);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The scale is 2, so x is (100 + 0.5) * 2 = 201. The y value is 0.5 * 2 = 1 from the top,
    // which is 1920 - 1 = 1919 from the bottom.
    EXPECT_EQ(Input::MousePosition(), Vector2(201, 1919));  // y flipped, scaled, pixel centre

    // SDL_Event is a union, so old button data would otherwise be read as key fields.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    WindowInputSource::Translate(e, events, 540, 960);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    e.key.keysym.sym = SDLK_F3;
    WindowInputSource::Translate(e, events, 540, 960);
    EXPECT_TRUE(Input::GetKey(KeyCode::F3));

    e = {};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "é1");
    WindowInputSource::Translate(e, events, 540, 960);
    EXPECT_EQ(Input::InputString(), "é1");
}

}  // namespace
