/*
 * Gives UI tests an engine in a known state and short ways to build a scene in it. Engine state is
 * global, so it is reset both before and after each test. A test makes a canvas, hangs nodes under
 * it, and can then count the warnings and errors logged along the way.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/LogOnce.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace render_test {

// A clean engine with a 1080 x 1920 screen; warnings and errors are kept in Logged.
class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the listener is added keeps anything logged by the reset out of Logged.
        Reset();
        listener_ = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) Logged.push_back(line);
        });
    }
    void TearDown() override {
        Reset();
        // The listener captures this, so it must be gone before the fixture is destroyed.
        engine::Debug::RemoveListener(listener_);
    }
    static void Reset() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::Screen::Reset();
        engine::Resources::UnloadAll();
        engine::ResetLogOnceForTests();
    }

    // A root canvas filling the screen (reference 1080 x 1920).
    engine::GameObject& MakeCanvas(const std::string& name = "Canvas") {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<engine::Canvas>();
        return go;
    }

    // A centred node: anchors and pivot in the middle of the parent.
    engine::GameObject& AddNode(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                engine::Vector2 size) {
        engine::GameObject& go = engine::GameObject::Create(name, &parent);
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition(position);
        // With both anchors at one point, the size delta is the node's full size.
        rect.SetSizeDelta(size);
        return go;
    }

    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    int CountLogged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : Logged)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Kept in the order logged.
    std::vector<std::string> Logged;

private:
    int listener_ = 0;
};

}  // namespace render_test
