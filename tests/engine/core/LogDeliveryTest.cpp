#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"

using namespace engine;

namespace {

// Listeners are game code (the support desk, the bug mailer): every line
// reaches them on the main thread, whichever thread logged it, and a listener
// that throws harms neither the caller nor the other listeners.
TEST(LogDelivery, LinesFromOtherThreadsReachListenersOnTheMainThread) {
    MainThread::BindToCurrentThread();
    MainThread::Clear();
    const bool stderrWas = Debug::StderrEnabled();
    Debug::SetStderrEnabled(false);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool allOnMain = true;
    const int thrower = Debug::AddListener([](LogLevel, const std::string&) { throw std::runtime_error("listener"); });
    const int listener = Debug::AddListener([&](LogLevel, const std::string& line) {
        heard.push_back(line);
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    });

    Debug::Log("from main");
    std::thread([] { Debug::LogWarning("from a worker"); }).join();
    EXPECT_THAT(heard, ::testing::ElementsAre("from main"));
    MainThread::Drain();
    EXPECT_THAT(heard, ::testing::ElementsAre("from main", "from a worker"));
    EXPECT_TRUE(allOnMain);

    Debug::RemoveListener(listener);
    Debug::RemoveListener(thrower);
    Debug::SetStderrEnabled(stderrWas);
}

}  // namespace
