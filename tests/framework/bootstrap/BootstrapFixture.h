/*
 * Gives bootstrap tests a fresh engine, a way to step frames and a way to search the log. SetUp
 * and TearDown share Reset, so nothing leaks in from an earlier test or out of this one; a derived
 * fixture that overrides either must call the base version.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/bootstrap/ProjectContext.h"
#include "tests/framework/log/LogCapture.h"

// Clean engine state, a manual clock of 0.05 s frames, preferences in memory
// and the log captured; the project container is gone after each test.
class BootstrapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        clock.SetFrameStep(0.05);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
    }
    void TearDown() override {
        Reset();
        // The store and the clock are members of this object, so the engine's pointers to them are
        // cleared before they are destroyed.
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    static void Reset() {
        // Scenes go before the project container, because scene containers are its children and
        // scene objects can hold pointers to its services.
        engine::SceneManager::ResetForTests();
        Bootstrap::ProjectContext::Dispose();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    bool Logged(const std::string& part) {
        auto lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.second.find(part) != std::string::npos; });
    }
    bool LoggedAtLeast(engine::LogLevel level) {
        auto lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            // Compares levels by number, which relies on LogLevel running from least to most
            // severe.
            return static_cast<int>(line.first) >= static_cast<int>(level);
        });
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    LogCapture log;
};
