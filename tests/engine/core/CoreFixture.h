/*
 * Gives engine tests a clean start and a way to step frames by hand. The fixture clears the
 * engine's static state before and after each test, installs its own manual clock and collects
 * warnings and errors, while Frames runs the real frame loop. Probe is a component that records
 * its lifecycle calls in a journal the test supplies, so tests can compare the order of calls
 * across several objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"

namespace core_test {

// A clean engine for each test: no scenes or objects, a manual clock of 0.25 s frames.
class CoreTest : public ::testing::Test {
protected:
    // A derived fixture may pass another step; with 0.25 s, four frames make one second.
    explicit CoreTest(double frameStep = 0.25) : frameStep(frameStep) {}

    void SetUp() override {
        ResetStatics();
        clock.SetFrameStep(frameStep);
        engine::Time::SetCurrent(&clock);
        logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
    }
    // The statics are reset while the clock and listener are still installed, so objects destroyed
    // here can still read the time and log. Both are then unhooked, because they refer to members
    // of this fixture.
    void TearDown() override {
        ResetStatics();
        engine::Debug::RemoveListener(logListener);
        engine::Time::SetCurrent(nullptr);
    }
    static void ResetStatics() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    double frameStep;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    std::vector<std::string> logged;
    int logListener = 0;
};

// Writes each lifecycle call as "name.Call" into a shared journal.
class Probe : public engine::Component {
public:
    // The journal is held by reference and must outlive the component, whose OnDestroy still
    // writes to it.
    Probe(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void(Probe&)> OnUpdate;
    std::function<void(Probe&)> OnAwake;
    std::function<void(Probe&)> OnEnabled;
    std::function<void(Probe&)> OnStart;
    std::function<void(Probe&)> OnDisabled;
    std::function<void(Probe&)> OnDestroyed;

protected:
    void Awake() override { Note("Awake", OnAwake); }
    void OnEnable() override { Note("OnEnable", OnEnabled); }
    void Start() override { Note("Start", OnStart); }
    void Update() override { Note("Update", OnUpdate); }
    // LateUpdate and the application calls below only write to the journal; they have no hook.
    void LateUpdate() override { journal_.push_back(label_ + ".LateUpdate"); }
    void OnDisable() override { Note("OnDisable", OnDisabled); }
    void OnDestroy() override { Note("OnDestroy", OnDestroyed); }
    void OnApplicationPause(bool paused) override { journal_.push_back(label_ + ".Pause:" + (paused ? "1" : "0")); }
    void OnApplicationFocus(bool focused) override { journal_.push_back(label_ + ".Focus:" + (focused ? "1" : "0")); }
    void OnApplicationQuit() override { journal_.push_back(label_ + ".Quit"); }

private:
    // The entry is written before the hook runs, so whatever the hook triggers appears after it.
    // With no hook set, only the entry is made.
    void Note(const char* what, const std::function<void(Probe&)>& hook) {
        journal_.push_back(label_ + "." + what);
        // A copy: the hook may destroy this component, and with it the hook itself.
        if (auto call = hook) call(*this);
    }
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace core_test
