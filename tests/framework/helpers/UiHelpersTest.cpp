/*
 * Steps UI objects through simulated frames and checks what tween sequences, path moves, screen
 * rectangles and the label helper leave on them. Time advances only through Frames, a quarter of a
 * second per frame, so a 1 s tween takes four. The animation tests build an element, start the
 * motion and compare scale, position or colour at chosen frames. The label tests parse a row from
 * a JSON template, instantiate it and give the helper a frame to fit its fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenManager.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/helpers/LabelHelper.h"
#include "framework/helpers/TesselExtensions.h"
#include "framework/helpers/TweenExtensions.h"
#include "tests/engine/anim/AnimFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// 0.25 s frames; a default 1080 x 1920 screen.
class UiHelpers : public anim_test::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // The screen is global state and a test may resize it, so it is reset both before and
        // after each one.
        engine::Screen::Reset();
    }
    void TearDown() override {
        AnimTest::TearDown();
        engine::Screen::Reset();
    }

    static engine::RectTransform& MakeRect(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent).AddComponent<engine::RectTransform>();
    }
};

// Margin for values that come out of eased float arithmetic and sums of frame times.
constexpr float Tolerance = 1e-4f;

// The where text goes into each message because a failure is reported at these lines, which do not
// show which step of the caller's loop was being checked.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << where;
}

Vector3 Uniform(float v) { return {v, v, v}; }

// ---- canned sequences ----

TEST_F(UiHelpers, PulseWaitsForPlayThenSwellsShrinksRestsAndRepeats) {
    auto& rect = MakeRect("Badge");
    // Scale 2, 1 s each way and a 0.5 s rest make a cycle of 2.5 s, or ten frames.
    auto& pulse = Utils::TweenExtensions::CreatePulseSequence(rect, 2, 1, 0.5f);
    // Four frames would complete the swell if the sequence were already running.
    Frames(4);
    EXPECT_EQ(rect.LocalScale(), Uniform(1)) << "created paused";

    pulse.Play();
    // Swell 1 s in-out-back (it dips below the start first), shrink 1 s linear, rest 0.5 s.
    const float dip = 1 + engine::easing::Evaluate(engine::Ease::InOutBack, 0.25f);
    // The scale goes from 1 to 2, so the eased fraction is simply added to 1. The table relies on
    // that fraction being negative a quarter of the way in, which is confirmed here first.
    ASSERT_LT(dip, 1);
    // Each row advances by its frames and then compares. Three rows cover the swell, three the
    // shrink and one the rest; the last three repeat the swell, which shows the loop starting over
    // from scale 1.
    const struct {
        int frames;
        float scale;
    } steps[] = {{1, dip}, {1, 1.5f}, {2, 2}, {1, 1.75f}, {1, 1.5f}, {2, 1}, {2, 1}, {1, dip}, {1, 1.5f}, {2, 2}};
    int frame = 0;
    for (const auto& step : steps) {
        Frames(step.frames);
        frame += step.frames;
        ExpectNear(rect.LocalScale(), Uniform(step.scale), "after frame " + std::to_string(frame));
    }
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(pulse.Loops(), -1);
}

TEST_F(UiHelpers, GlowScalesAndFadesTogetherBothWays) {
    auto& rect = MakeRect("Glow");
    auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& glow = Utils::TweenExtensions::CreateGlowSequence(group, 2, 2);
    Frames(2);
    EXPECT_EQ(rect.LocalScale(), Uniform(1));
    EXPECT_FLOAT_EQ(group.Alpha(), 1);

    glow.Play();
    // Each half lasts 1 s: out-quad is 0.75 of the way at its middle, in-quad 0.25.
    const struct {
        float scale;
        float alpha;
    } halves[] = {{1.75f, 0.625f}, {2, 0.5f}, {1.75f, 0.625f}, {1, 1}, {1.75f, 0.625f}};
    int frame = 0;
    // At the first stop 0.75 of the way is done: scale 1 + 0.75 and alpha 1 - 0.75 * 0.5 = 0.625.
    // At the third, only 0.25 of the way back is done, which gives the same pair. The fifth is the
    // next cycle.
    for (const auto& at : halves) {
        Frames(2);
        frame += 2;
        ExpectNear(rect.LocalScale(), Uniform(at.scale), "after frame " + std::to_string(frame));
        EXPECT_NEAR(group.Alpha(), at.alpha, Tolerance) << "after frame " << frame;
    }
}

TEST_F(UiHelpers, RotateTurnsClockwiseAtOnceAndRestartsEachTurn) {
    auto& rect = MakeRect("Spinner");
    // A turn of 360 degrees in 2 s is 45 degrees a frame, and clockwise means negative z. Unlike
    // the pulse and the glow, this sequence runs without a call to Play.
    auto& spin = Utils::TweenExtensions::CreateRotateSequence(rect, 360, 2);
    // Stops at seven frames, because the eighth falls on the seam between two turns.
    const float expectedZ[] = {-45, -90, -135, -180, -225, -270, -315};
    for (float z : expectedZ) {
        Frames(1);
        EXPECT_NEAR(rect.LocalEulerAngles().z, z, Tolerance);
    }
    // The next turn starts again from 0 rather than adding to -360.
    Frames(3);
    // Ten frames have passed: eight for the first turn and two of 45 degrees in the second.
    EXPECT_NEAR(rect.LocalEulerAngles().z, -90, Tolerance);
    EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(UiHelpers, FlyTextPopsAndMovesThenRecoloursOnce) {
    auto& rect = MakeRect("Fly");
    // Starting from 2 rather than 1 tells a scale relative to the current one from an absolute
    // one. With the factor 1.5 the target is 3, so the pop covers exactly 1 and its eased fraction
    // can be added to 2.
    rect.SetLocalScale(Uniform(2));
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetColor(engine::Color(1, 1, 1, 1));
    const float overshoot = 3;
    // A handle turns false once the tween is gone, so it can still be tested at the end, when a
    // plain reference could not be used.
    engine::Handle<engine::Tween> fly(&Utils::TweenExtensions::CreateFlyTextSequence(
        rect, text, 1.5f, 1, 1, {100, 40}, engine::Color(1, 0, 0, 0), overshoot));

    Frames(2);
    const float popped = engine::easing::Evaluate(engine::Ease::OutBack, 0.5f, overshoot);
    ExpectNear(rect.LocalScale(), Uniform(2 + popped), "pop half way, with the given overshoot");
    EXPECT_NEAR(rect.AnchoredPosition().x, 50, Tolerance);
    EXPECT_NEAR(rect.AnchoredPosition().y, 20, Tolerance);
    EXPECT_EQ(text.GetColor(), engine::Color(1, 1, 1, 1)) << "the colour waits for the pop";

    // Six frames are 1.5 s: the pop took the first second and the recolour is halfway through its
    // own. In-quad makes that 0.5 * 0.5 = 0.25, so green and alpha have dropped from 1 to 0.75.
    Frames(4);
    ExpectNear(rect.LocalScale(), Uniform(3), "scaled from the scale it had");
    EXPECT_NEAR(text.GetColor().g, 0.75f, Tolerance) << "in-quad, a quarter of the way";
    EXPECT_NEAR(text.GetColor().a, 0.75f, Tolerance);

    Frames(2);
    EXPECT_EQ(text.GetColor(), engine::Color(1, 0, 0, 0));
    // The recolour ended on frame eight; one frame more and the handle must be empty.
    Frames(1);
    EXPECT_FALSE(fly) << "plays once";
}

TEST_F(UiHelpers, SequencesEndWithTheirElement) {
    auto& rect = MakeRect("Spinner");
    engine::Handle<engine::Tween> spin(&Utils::TweenExtensions::CreateRotateSequence(rect, 360, 1));
    Frames(1);
    // Only the element is destroyed, never the tween. The sequence has to end by itself, and the
    // count of 0 shows that the manager keeps nothing running for it.
    engine::Destroy(&rect.GetGameObject());
    Frames(2);
    EXPECT_FALSE(spin);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
}

// ---- paths ----

TEST_F(UiHelpers, AnchorPathSplitsTheTimeAndEasesTheWholeTrip) {
    // With a linear default, the mid-leg values below depend only on the ease passed in. The world
    // path test leaves the default alone, and compares only at the ends of legs.
    engine::TweenManager::SetDefaultEase(engine::Ease::Linear);
    const std::vector<Vector3> path{{100, 0, 0}, {100, 100, 0}};

    auto& plain = MakeRect("Plain");
    Utils::TesselExtensions::DoAnchorPath(plain, path, 2, engine::Ease::Linear);
    auto& eased = MakeRect("Eased");
    Utils::TesselExtensions::DoAnchorPath(eased, path, 2, engine::Ease::InQuad);

    // A quarter of the 2 s has passed. The linear trip has covered 50 of its 200 units; in-quad
    // has covered 0.25 * 0.25 = 1/16 of them, or 12.5, which is 1/8 of the first leg.
    Frames(2);
    ExpectNear(plain.LocalPosition(), {50, 0, 0}, "half the first leg");
    ExpectNear(eased.LocalPosition(), {12.5f, 0, 0}, "in-quad over the trip: 1/8 of it");
    Frames(2);
    ExpectNear(plain.LocalPosition(), {100, 0, 0}, "first point");
    ExpectNear(eased.LocalPosition(), {50, 0, 0}, "a quarter of the trip");
    Frames(4);
    ExpectNear(plain.LocalPosition(), {100, 100, 0}, "end");
    ExpectNear(eased.LocalPosition(), {100, 100, 0}, "end");
}

TEST_F(UiHelpers, WorldPathMovesInWorldSpace) {
    auto& parent = MakeRect("Parent");
    // The doubled parent makes world and local positions differ, so a move made in local space
    // would end at world x 400 instead of 200.
    parent.SetLocalScale(Uniform(2));
    auto& rect = MakeRect("Child", &parent.GetGameObject());
    Utils::TesselExtensions::DoWorldPath(rect, {{200, 0, 0}, {200, 400, 0}}, 1, engine::Ease::Linear);
    Frames(2);
    ExpectNear(rect.Position(), {200, 0, 0}, "world point");
    ExpectNear(rect.LocalPosition(), {100, 0, 0}, "local point under the doubled parent");
    Frames(2);
    ExpectNear(rect.Position(), {200, 400, 0}, "last point");
}

TEST_F(UiHelpers, EmptyPathIsAnEmptySequence) {
    auto& rect = MakeRect("Still");
    // No points is valid input: the caller still gets a sequence, with nothing in it, and the
    // element stays put.
    auto& sequence = Utils::TesselExtensions::DoAnchorPath(rect, {}, 1, engine::Ease::Linear);
    EXPECT_EQ(sequence.ElementCount(), 0);
    Frames(2);
    EXPECT_EQ(rect.LocalPosition(), Vector3(0, 0, 0));
}

// ---- screen rect ----

TEST_F(UiHelpers, ScreenRectPlacesTheLowerLeftCornerButKeepsLocalSize) {
    engine::Screen::SetSize(540, 960);  // half the reference resolution: canvas scale 0.5
    auto& canvasGo = engine::GameObject::Create("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    auto& canvas = canvasGo.AddComponent<engine::Canvas>();
    // No frame runs in this test, so the root rect is brought up to date by hand before the scale
    // factor is read.
    canvas.UpdateRootRect();
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);

    struct Case {
        const char* name;
        Vector2 pivot;
        Vector2 position;
    };
    // Both rects have their lower-left corner 100, 200 reference units from the canvas's.
    const Case cases[] = {
        {"LowerLeftPivot", {0, 0}, {100, 200}},
        {"CentredPivot", {0.5f, 0.5f}, {250, 400}},
    };
    for (const Case& c : cases) {
        auto& rect = MakeRect(c.name, &canvasGo);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.position);
        rect.SetSizeDelta({300, 400});
        // For the centred pivot the corner is 250 - 300 / 2 = 100 and 400 - 400 / 2 = 200, the
        // same as for the other case. The canvas scale 0.5 turns that into 50, 100, while width
        // and height stay unscaled.
        const engine::Rect screen = Utils::TesselExtensions::GetScreenRect(rect);
        EXPECT_NEAR(screen.x, 50, Tolerance) << c.name;
        EXPECT_NEAR(screen.y, 100, Tolerance) << c.name;
        EXPECT_FLOAT_EQ(screen.width, 300) << c.name;
        EXPECT_FLOAT_EQ(screen.height, 400) << c.name;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(UiHelpers, ScreenRectWithoutACanvasIsTheLocalRect) {
    auto& rect = MakeRect("Loose");
    rect.SetAnchoredPosition({30, 40});
    rect.SetSizeDelta({80, 20});
    const engine::Rect screen = Utils::TesselExtensions::GetScreenRect(rect);
    // A local rect is measured from the pivot, so 80 by 20 around its centre starts at -40, -10,
    // and the anchored position 30, 40 plays no part.
    EXPECT_EQ(screen.Position(), Vector2(-40, -10));
    EXPECT_EQ(screen.Size(), Vector2(80, 20));
    EXPECT_EQ(logged, std::vector<std::string>{"Canvas wasn't not found"});
}

// ---- LabelHelper ----

class LabelHelperTest : public UiHelpers {
protected:
    // A row from a template, the way screens build it: the helper's two labels are set by path.
    LabelHelper& MakeRow(const std::string& name, float nameWidth, const std::string& value, float valueWidth,
                         int fontSize = 40) {
        // The text is pasted into the JSON without escaping, so a label with a quote or a
        // backslash would break the parse.
        auto label = [fontSize](const char* node, const std::string& text, float width) {
            return "{ \"name\": \"" + std::string(node) + "\", \"rect\": { \"sizeDelta\": [" + std::to_string(width) +
                   ", 60] }, \"components\": [ { \"class\": \"Text\", \"fields\": { \"Text\": \"" + text +
                   "\", \"FontSize\": " + std::to_string(fontSize) + " } } ] }";
        };
        const std::string json =
            R"({ "name": "Row", "rect": { "sizeDelta": [1000, 100] }, "components": [ { "class": "LabelHelper",
                 "fields": { "resourceName": "Name", "resourceValue": "Value" } } ], "children": [ )" +
            label("Name", name, nameWidth) + ", " + label("Value", value, valueWidth) + " ] }";
        std::string error;
        // Held in a member so that the template outlives this call; the next MakeRow in the same
        // test replaces it.
        row = engine::Template::Parse(json, "Tests/LabelRow", &error);
        EXPECT_TRUE(row) << error;
        auto* helper = engine::Instantiate<LabelHelper>(*row, nullptr);
        EXPECT_TRUE(helper);
        return *helper;
    }
    // Expected widths are measured with the default font instead of being written as numbers, so
    // they follow whichever font is loaded.
    static float Measure(const std::string& text, int size) {
        return static_cast<float>(engine::Font::Default()->MeasureWidth(text, size, engine::FontStyle::Normal));
    }
    std::shared_ptr<engine::Template> row;
};

TEST_F(LabelHelperTest, IsATemplateComponentThatFindsItsLabels) {
    EXPECT_TRUE(engine::ComponentClasses::Contains("LabelHelper"));
    // The template sets only the two object fields. The text and rect handles checked below are
    // filled in by the helper, and that must happen during instantiation, since no frame has run
    // yet.
    auto& helper = MakeRow("Gold", 400, "12", 200);
    ASSERT_TRUE(helper.resourceNameText);
    ASSERT_TRUE(helper.resourceValueText);
    EXPECT_EQ(helper.resourceNameText->GetText(), "Gold");
    EXPECT_EQ(helper.resourceValueText->GetText(), "12");
    ASSERT_TRUE(helper.resourceNameRectTrans);
    EXPECT_EQ(helper.resourceNameRectTrans->SizeDelta().x, 400);
    EXPECT_EQ(helper.resourceValueRectTrans->SizeDelta().x, 200);
    EXPECT_TRUE(logged.empty());
}

TEST_F(LabelHelperTest, AWideTextShrinksInProportionANarrowOneKeepsItsSize) {
    ASSERT_TRUE(engine::Font::Default());
    const std::string value = "1234567";
    const float valueWidth = Measure(value, 40);
    // The value rect is half as wide as its text; the name fits with room to spare.
    auto& helper = MakeRow("Gold", 1000, value, valueWidth / 2);
    EXPECT_FLOAT_EQ(LabelHelper::GetTextWidth(*helper.resourceValueText), valueWidth);
    // The fit is done by the time one frame has passed. The new size is the old one times rect
    // width over text width: 40 * 1/2 = 20.
    Frames(1);
    EXPECT_EQ(helper.resourceValueText->FontSize(), 20);
    EXPECT_EQ(helper.resourceNameText->FontSize(), 40);
}

TEST_F(LabelHelperTest, BothLabelsAreChecked) {
    const float nameWidth = Measure("Goldsmiths", 40);
    // The other way round from the test above: now the name is too wide, by four times, so it
    // drops to 40 / 4 = 10 and the value keeps its size.
    auto& helper = MakeRow("Goldsmiths", nameWidth / 4, "7", 300);
    Frames(1);
    EXPECT_EQ(helper.resourceNameText->FontSize(), 10);
    EXPECT_EQ(helper.resourceValueText->FontSize(), 40);
}

TEST_F(LabelHelperTest, WrappedLinesCountTogether) {
    // Each word fits on a line of its own, but together they are far wider than the rect.
    const std::string words = "ab ab ab ab";
    const float word = Measure("ab", 40);
    auto& helper = MakeRow(words, 1000, words, word * 1.5f);
    engine::Text& label = *helper.resourceValueText;
    ASSERT_GT(label.LineCount(), 1);
    EXPECT_LE(label.Layout().Width, word * 1.5f);
    // The width is that of all lines added up, four words here with no share for the three spaces.
    // The layout width is that of a single line and would make the text seem to fit.
    EXPECT_FLOAT_EQ(LabelHelper::GetTextWidth(label), word * 4);
    Frames(1);
    // Works out at 1.5 * 40 / 4 = 15. The cast cuts any fraction, so the expectation goes through
    // the same float steps.
    EXPECT_EQ(label.FontSize(), static_cast<int>(word * 1.5f * 40 / (word * 4)));
}

TEST_F(LabelHelperTest, CheckSizesSplitsTwoToOneOnlyBeyondTwice) {
    struct Case {
        float name, value;
        float nameAfter, valueAfter;
    };
    // Beyond twice, the total is kept and shared two to one: 500 + 100 = 600 becomes 400 and 200,
    // and 300 + 100 = 400 becomes 266.7 and 133.3. The rule works one way only: a value three
    // times as wide as its name is left alone.
    const Case cases[] = {
        {500, 100, 400, 200},
        {300, 100, 800.0f / 3, 400.0f / 3},
        {200, 100, 200, 100},  // exactly twice: left alone
        {100, 300, 100, 300},
    };
    for (const Case& c : cases) {
        auto& helper = MakeRow("N", c.name, "V", c.value);
        helper.CheckSizes();
        EXPECT_FLOAT_EQ(helper.resourceNameRectTrans->SizeDelta().x, c.nameAfter) << c.name << " / " << c.value;
        EXPECT_FLOAT_EQ(helper.resourceValueRectTrans->SizeDelta().x, c.valueAfter) << c.name << " / " << c.value;
        // Only widths are shared out; both heights keep the 60 from the template.
        EXPECT_EQ(helper.resourceNameRectTrans->SizeDelta().y, 60);
        EXPECT_EQ(helper.resourceValueRectTrans->SizeDelta().y, 60);
    }
}

TEST_F(LabelHelperTest, WaitToCheckWaitsOneFrame) {
    auto& helper = MakeRow("N", 500, "V", 100);
    helper.StartCoroutine(helper.WaitToCheck());
    // Starting the coroutine must not change anything yet; the split of 600 into 400 and 200 comes
    // with the next frame.
    EXPECT_EQ(helper.resourceNameRectTrans->SizeDelta().x, 500);
    Frames(1);
    EXPECT_EQ(helper.resourceNameRectTrans->SizeDelta().x, 400);
    EXPECT_EQ(helper.resourceValueRectTrans->SizeDelta().x, 200);
}

TEST_F(LabelHelperTest, AMissingLabelIsLeftOut) {
    auto& go = engine::GameObject::Create("Row");
    // The row is inactive while it is put together, so the helper wakes with resourceValue already
    // set. Activating it earlier would let it look for its labels too soon.
    go.SetActive(false);
    auto& helper = go.AddComponent<LabelHelper>();
    auto& value = MakeRect("Value", &go);
    auto& text = value.GetGameObject().AddComponent<engine::Text>();
    text.SetText("1234567");
    text.SetFontSize(40);
    value.SetSizeDelta({10, 60});
    helper.resourceValue = engine::Handle<engine::GameObject>(&value.GetGameObject());
    go.SetActive(true);
    Frames(1);
    EXPECT_FALSE(helper.resourceNameText);
    // The exact size depends on how wide the font draws the digits, so only the shrinking is
    // checked.
    EXPECT_LT(text.FontSize(), 40);
    helper.CheckSizes();  // needs both rects: nothing to do
    EXPECT_EQ(value.SizeDelta().x, 10);
}

}  // namespace
