#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"

namespace anim_test {

// A clean engine on a manual clock of 0.25 s frames; warnings and errors are kept.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
    }
    void TearDown() override {
        Reset();
        engine::Debug::RemoveListener(logListener);
        engine::Time::SetCurrent(nullptr);
    }
    static void Reset() {
        engine::TweenManager::ResetForTests();
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    std::vector<std::string> logged;
    int logListener = 0;
};

}  // namespace anim_test
