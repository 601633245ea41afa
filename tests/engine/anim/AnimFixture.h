#pragma once

#include "engine/anim/TweenManager.h"
#include "tests/engine/core/CoreFixture.h"

namespace anim_test {

// The core test engine (manual clock of 0.25 s frames, warnings and errors kept) with no tweens left over.
class AnimTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        engine::TweenManager::ResetForTests();
        CoreTest::SetUp();
    }
    void TearDown() override {
        engine::TweenManager::ResetForTests();
        CoreTest::TearDown();
    }
};

}  // namespace anim_test
