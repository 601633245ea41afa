/*
 * Checks that GameContext turns static Application notices into signals on a bus. The fixture
 * subscribes to the pause, focus and quit signals and writes one word for each into a journal, so
 * comparing the journal checks content, order and number together. Each test calls Construct to
 * connect the context before it changes the application state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/di/SignalBus.h"
#include "framework/context/GameContext.h"
#include "framework/log/LogCapture.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"

namespace {

class GameContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Application state is static and outlives a test. Resetting it on both sides keeps a
        // pause or a quit from one test out of the next.
        engine::Application::ResetForTests();
        Signals::InstallSignals(bus);
        bus.Subscribe<GameSignals::GamePause>([this](const GameSignals::GamePause& s) {
            journal.push_back(s.Pause ? "pause" : "resume");
        });
        bus.Subscribe<GameSignals::GameFocus>([this](const GameSignals::GameFocus& s) {
            journal.push_back(s.Focus ? "focus" : "blur");
        });
        bus.Subscribe<GameSignals::GameQuit>([this](const GameSignals::GameQuit&) { journal.push_back("quit"); });
    }
    void TearDown() override { engine::Application::ResetForTests(); }

    engine::di::SignalBus bus;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(GameContextTest, ApplicationNoticesBecomeSignals) {
    LogCapture log;
    Services::GameContext context;
    context.Construct(bus);

    // The first real pause is a change and must reach the notification rule.
    engine::Application::SetPaused(true);
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    engine::Application::SetPaused(false);
    engine::Application::NotifyQuit();
    engine::Application::NotifyQuit();  // once only
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "blur", "focus", "resume", "quit"}));

    bool quitLogged = false;
    // The line is compared whole, colour tags included, and the flag stays set once a match is
    // found.
    for (const auto& [level, line] : log.Lines()) quitLogged |= line == "<color=#ffffff>OnApplication Quit</color>";
    EXPECT_TRUE(quitLogged);
}

TEST_F(GameContextTest, StopsListeningWhenDisposed) {
    {
        Services::GameContext context;
        context.Construct(bus);
        engine::Application::SetPaused(true);
        context.Dispose();
        // The application is still paused at this point, so this is a real change and would add
        // "resume" if the context were still listening.
        engine::Application::SetPaused(false);
    }
    engine::Application::SetFocused(false);  // the context is gone: nothing may reach it
    EXPECT_EQ(journal, (std::vector<std::string>{"pause"}));
}
