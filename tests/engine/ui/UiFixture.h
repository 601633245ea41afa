/*
 * Gives UI tests a fresh screen and input state, a clock with fixed frames, and short helpers for
 * building canvases and rects. ImageBox builds on Box, and Box on MakeRect, so placement is
 * decided in one spot. The helpers return references to components owned by game objects, which a
 * test must not use once the object is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/core/CoreFixture.h"

namespace ui_test {

// A clean engine with a 1080 x 1920 screen and a manual clock of 1/60 s frames.
class UiTest : public core_test::CoreTest {
protected:
    UiTest() : CoreTest(1.0 / 60.0) {}

    void SetUp() override {
        // Screen and input are reset before the core fixture starts and again after it has torn
        // down, so no size or key state carries over to another test.
        ResetScreen();
        CoreTest::SetUp();
    }
    void TearDown() override {
        CoreTest::TearDown();
        ResetScreen();
    }
    static void ResetScreen() {
        engine::Screen::Reset();
        engine::Input::Reset();
    }

    static engine::RectTransform& MakeCanvas(const std::string& name = "Canvas") {
        auto& go = engine::GameObject::Create(name);
        // The RectTransform goes on first, and the canvas then finds one on its object to size and
        // scale.
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<engine::Canvas>();
        return *engine::RectTransform::Of(go);
    }

    // A rect under parent placed by anchors, pivot, position and size delta.
    static engine::RectTransform& MakeRect(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchorMin,
                                       engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                       engine::Vector2 sizeDelta) {
        auto& go = engine::GameObject::Create(name, &parent.GetGameObject());
        auto& rect = go.AddComponent<engine::RectTransform>();
        // All five values are set, so no default shows through. The position runs from the anchors
        // to the pivot, and on a stretched axis the size delta is added to the anchor span.
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(sizeDelta);
        return rect;
    }

    // A fixed-size rect anchored at the parent's bottom-left corner, its own bottom-left at (x, y).
    static engine::RectTransform& Box(engine::RectTransform& parent, const std::string& name, float x, float y, float w,
                                      float h) {
        return MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    }

    // Returns the Image rather than the rect; callers reach the rect through GetRectTransform.
    static engine::Image& ImageBox(engine::RectTransform& parent, const std::string& name, float x, float y, float w,
                                   float h) {
        auto& rect = Box(parent, name, x, y, w, h);
        return rect.GetGameObject().AddComponent<engine::Image>();
    }
};

}  // namespace ui_test
