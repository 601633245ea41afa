/*
 * Drives the animator one manual frame at a time and checks its outputs: the components the curves
 * write, the clip events a receiver collects and the hook journal of the state behaviours. One
 * JSON controller, parsed afresh for each test, supplies the states, clips, transitions and
 * parameters; the fixture attaches it to a "Chest" object with a "Lid" child. Parameters and Play
 * calls made between frames take effect through the next Frames call, except that Play shows its
 * first frame at once. Behaviours reach the test through a global journal pointer, so that pointer
 * has to be set while frames run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using ::testing::ElementsAre;

namespace anim_test {
namespace {

// Receives clip events, as a game component would.
class EventReceiver : public Component {
public:
    // Both handlers append to this one list, so the order of events across function names can be
    // checked too.
    std::vector<std::string> Calls;
    // The time is stamped through std::to_string, which prints six decimals; expected strings
    // therefore read "0.250000", not "0.25".
    void SunAnimationEnds() { Calls.push_back("SunAnimationEnds@" + std::to_string(Time::TimeSinceStartup())); }
    void WithArgument(const AnimationEvent& e) { Calls.push_back("Arg:" + e.StringParameter + ":" + std::to_string(e.IntParameter)); }
};

// The registry creates behaviours from a factory without arguments, so they can't be handed a
// journal. They write through this pointer without checking it, and it must point at a live vector
// whenever a hook can run.
std::vector<std::string>* hookJournal = nullptr;

class JournalBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        // Only the enter entry carries the frame number. That is enough to prove on which frame a
        // new state begins, while update and exit entries stay short enough to compare by order.
        hookJournal->push_back(std::string("enter:") + state.Name + "@" + std::to_string(Time::FrameCount()));
        (void)animator;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state) override { hookJournal->push_back(std::string("update:") + state.Name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& state) override { hookJournal->push_back(std::string("exit:") + state.Name); }
};
// The registration runs during static initialization, before a test parses a controller that names
// "JournalBehaviour". The bool exists only to give that call a place to run, hence maybe_unused.
[[maybe_unused]] const bool journalRegistered =
    reflect::ClassRegistry<StateMachineBehaviour>::Register("JournalBehaviour", [] {
        // The explicit conversion makes the lambda return the base pointer type; the bare
        // make_unique would make it return a pointer to the derived class.
        return std::unique_ptr<StateMachineBehaviour>(std::make_unique<JournalBehaviour>());
    });

// Idle (looping pulse) -> Buy on a trigger -> back to Idle at the clip's end;
// Open bool -> Opened; any state -> Gone when Level > 2.
const char* const controllerJson = R"({
  "Parameters": [{"Name": "Buy", "Type": "Trigger"}, {"Name": "Open", "Type": "Bool"},
                 {"Name": "Level", "Type": "Float", "Default": 1}],
  "DefaultState": "Idle",
  "States": [
    {"Name": "Idle", "Clip": "Pulse", "Behaviours": ["JournalBehaviour"]},
    {"Name": "Buy", "Clip": "Buy", "Behaviours": ["JournalBehaviour"]},
    {"Name": "Opened", "Clip": {"Name": "Open", "Length": 1,
        "Curves": [{"Path": "Lid", "Property": "Active", "Keys": [[0, true], [0.5, false]]},
                   {"Path": "", "Property": "Rotation.z", "Keys": [[0, 0], [1, 720]]},
                   {"Path": "", "Property": "Color.r", "Keys": [[0, 1], [1, 0]]},
                   {"Path": "", "Property": "Position.x", "Keys": [[0, 0], [1, 40]]}]}},
    {"Name": "Gone"}
  ],
  "Transitions": [
    {"From": "Idle", "To": "Buy", "Conditions": [{"Parameter": "Buy", "Mode": "If"}]},
    {"From": "Buy", "To": "Idle", "HasExitTime": true, "ExitTime": 1},
    {"From": "Idle", "To": "Opened", "Conditions": [{"Parameter": "Open", "Mode": "If"}]},
    {"From": "Any", "To": "Gone", "Conditions": [{"Parameter": "Level", "Mode": "Greater", "Threshold": 2}]}
  ],
  "Clips": [
    {"Name": "Pulse", "Length": 1, "Loop": true,
     "Curves": [{"Path": "", "Property": "Scale.x", "Keys": [[0, 1], [0.5, 2], [1, 1]]},
                {"Path": "", "Property": "Alpha", "Keys": [[0, 0], [1, 1]]}]},
    {"Name": "Buy", "Length": 0.5,
     "Curves": [{"Path": "", "Property": "CanvasGroup.Alpha", "Keys": [[0, 1], [0.5, 0]]}],
     "Events": [{"Time": 0.25, "Function": "SunAnimationEnds"}, {"Time": 0.5, "Function": "WithArgument", "String": "s", "Int": 7}]}
  ]
})";

// Each test gets a new object, controller and journal, so parameters, uses of a trigger and
// journal entries don't carry over from one test to the next.
class AnimatorTest : public AnimTest {
protected:
    // Event handlers are cleared before they are registered, so the table holds just these two
    // whatever ran before. The ASSERT stops the setup on a parse error and prints the parser's
    // message, leaving the object pointers null.
    void SetUp() override {
        AnimTest::SetUp();
        Animator::ClearEventHandlersForTests();
        Animator::RegisterEventHandler("SunAnimationEnds", &EventReceiver::SunAnimationEnds);
        Animator::RegisterEventHandler("WithArgument", &EventReceiver::WithArgument);
        // Set before the controller is attached, so the pointer is valid for the first hook that
        // runs.
        hookJournal = &journal;
        std::string error;
        controller = AnimatorController::FromJson(controllerJson, &error);
        ASSERT_TRUE(controller) << error;
        go = &GameObject::Create("Chest");
        rect = &go->AddComponent<RectTransform>();
        image = &go->AddComponent<Image>();
        group = &go->AddComponent<CanvasGroup>();
        receiver = &go->AddComponent<EventReceiver>();
        // The name has to match the curve path "Lid" in the Open clip, which is looked up below
        // the animator's object; an empty path means the object itself.
        lid = &GameObject::Create("Lid", go);
        // The animator is added after the components and the child that the curves write to, so
        // they all exist when the controller is attached.
        animator = &go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    void TearDown() override {
        Animator::ClearEventHandlersForTests();
        // From here on no journal behaviour may run a hook, because the hooks dereference this
        // pointer.
        hookJournal = nullptr;
        AnimTest::TearDown();
    }
    std::shared_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    GameObject* lid = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> journal;
};

// Scale.x has keys 1, 2, 1 at 0, 0.5 and 1 s. At 0.25 s it is half way between the first two: 1 +
// (2 - 1) * 0.25 / 0.5 = 1.5.
TEST_F(AnimatorTest, LoopingClipSamplesKeyframes) {
    // Checked before any frame runs: attaching the controller is enough to select the default
    // state.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->AnimationClips()[0]->Length, 1);
    Frames(1);  // Start this frame; the first update moves 0.25 s
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 2);
    Frames(3);  // 1.25 s: the second cycle
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.25f);
}

// Traces the hook order over five frames. Frames 1 to 3 update Idle, and the third also uses the
// trigger and exits. Buy is entered on frame 4 and updated on 4 and 5, reaching its exit time of 1
// (the whole 0.5 s clip) on frame 5.
TEST_F(AnimatorTest, TriggerTransitionsAndClipEndReturnsWithHooks) {
    Frames(2);
    animator->SetTrigger("Buy");
    EXPECT_TRUE(animator->GetTrigger("Buy"));
    Frames(1);  // Idle updates, then the trigger moves it to Buy
    EXPECT_EQ(animator->CurrentStateName(), "Buy");
    EXPECT_FALSE(animator->GetTrigger("Buy")) << "a transition uses up its trigger";
    Frames(1);  // Buy entered, 0.25 s in
    // The group's alpha falls from 1 to 0 over 0.5 s, so 0.25 s gives 0.5. The frame that made the
    // transition added no time to Buy.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    Frames(1);  // 0.5 s: the clip is over and the state goes back to Idle
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // No second "enter:Idle" is expected although Idle is already current: the enter hook waits
    // for the new state's first frame, just as Buy was chosen on frame 3 but entered on frame 4.
    EXPECT_THAT(journal, ElementsAre("enter:Idle@1", "update:Idle", "update:Idle", "update:Idle", "exit:Idle",
                                     "enter:Buy@4", "update:Buy", "update:Buy", "exit:Buy"));
}

// Events lie at 0.25 s and at 0.5 s, the clip's end. With steps of 0.125 s, which floating point
// holds exactly, frames land right on both times, so the test covers an event due exactly now and
// one due on the frame that also leaves the state.
TEST_F(AnimatorTest, ClipEventsFireOnceAtTheirTime) {
    clock.SetFrameStep(0.125);
    animator->Play("Buy");
    Frames(1);  // 0.125 s into the clip
    EXPECT_TRUE(receiver->Calls.empty());
    Frames(1);  // 0.25 s: exactly the first event's time
    EXPECT_THAT(receiver->Calls, ElementsAre("SunAnimationEnds@0.250000"));
    Frames(8);  // the clip ends at 0.5 s and the state goes back to Idle
    EXPECT_THAT(receiver->Calls, ElementsAre("SunAnimationEnds@0.250000", "Arg:s:7"));

    // Play starts over: the events come again, once each.
    receiver->Calls.clear();
    // Without a frame in between, the alpha is back at the clip's first key, 1. Eight steps of
    // 0.125 s then make 1 s, twice the clip's length, and still give two calls, since Buy has
    // returned to Idle.
    animator->Play("Buy");
    EXPECT_FLOAT_EQ(group->Alpha(), 1) << "Play shows the first frame at once";
    Frames(8);
    EXPECT_EQ(receiver->Calls.size(), 2u);
}

// Two events in each of two plays make four events without a handler, yet only two lines are
// logged. Four frames are 1 s, enough for the 0.5 s clip to finish before Play starts it again.
TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnce) {
    Animator::ClearEventHandlersForTests();
    animator->Play("Buy");
    Frames(4);
    animator->Play("Buy");
    Frames(4);
    ASSERT_EQ(logged.size(), 2u);  // one line per function name
    EXPECT_NE(logged[0].find("SunAnimationEnds"), std::string::npos);
}

TEST_F(AnimatorTest, BoolFloatAnyStateAndKeyframedProperties) {
    Frames(1);
    animator->SetBool("Open", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Opened");
    // The transition frame leaves the lid active; its curve switches it off only at 0.5 s.
    EXPECT_TRUE(lid->ActiveSelf());
    Frames(1);
    EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, 180);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.75f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10);
    Frames(2);
    EXPECT_FALSE(lid->ActiveSelf()) << "Active is stepped: off from 0.5 s";
    Frames(2);
    // By now 1.25 s have passed in a clip of 1 s. It doesn't loop, so the values stay at the last
    // key.
    EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, 720) << "rotations keep their full turns";
    // Exactly the threshold: Greater is strict, so 2 doesn't fire the transition and 3 does.
    animator->SetFloat("Level", 2);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Opened");
    animator->SetFloat("Level", 3);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Gone");
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Gone") << "an any-state transition does not re-enter its own state";
}

// Speed scales the time of a frame. The clip stands at 0.5 s, where the scale peaks at 2; at speed
// 2 one frame adds 0.5 s and brings it to 1 s, where the scale is 1.
TEST_F(AnimatorTest, SpeedZeroHoldsAndReenablingStartsOver) {
    Frames(2);
    animator->SetSpeed(0);
    Frames(3);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 2) << "speed 0 holds the frame";
    animator->SetSpeed(2);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    animator->SetTrigger("Buy");
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Buy");
    animator->SetEnabled(false);
    // Enabled and at speed 2, these four frames would carry the 0.5 s Buy clip past its end and
    // back to Idle, so staying in Buy proves that no time passed.
    Frames(4);
    EXPECT_EQ(animator->CurrentStateName(), "Buy") << "a disabled animator holds";
    animator->SetEnabled(true);
    // The reset to the default state happens inside SetEnabled; no frame is needed to see it.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpriteKeysSwapTheImageSprite) {
    // Two small pictures in a scratch resources folder.
    auto root = std::filesystem::temp_directory_path() / ("brambleholt-anim-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    std::filesystem::create_directories(root / "Resources" / "Icons");
    for (const char* name : {"coin_a", "coin_b"}) {
        // The pictures differ only in file name. The test compares sprite names, so their pixels
        // don't matter.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(IMG_SavePNG(surface, (root / "Resources" / "Icons" / (std::string(name) + ".png")).c_str()), 0);
        SDL_FreeSurface(surface);
    }
    Application::SetAssetsPath(root);
    // Drops what was loaded under the former assets path, so that the icons are looked up in the
    // scratch folder.
    Resources::UnloadAll();
    auto flip = AnimatorController::FromJson(R"({"States": [{"Name": "Flip", "Clip": {"Name": "Flip", "Length": 1, "Loop": true,
        "Curves": [{"Path": "", "Property": "Sprite", "Keys": [[0, "Icons/coin_a"], [0.5, "Icons/coin_b"]]}]}}]})");
    ASSERT_TRUE(flip);
    // Attaching the controller applies the key at time 0 at once, which is why a sprite can be
    // checked before any frame.
    animator->SetController(flip);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->SpriteName(), "coin_a");
    Frames(2);
    EXPECT_EQ(image->SpriteName(), "coin_b");
    // Now at exactly 1 s, the clip's length. That moment still belongs to the ending cycle; the
    // next frame, at 1.25 s, wraps to 0.25 s and shows the first picture again.
    Frames(2);
    EXPECT_EQ(image->SpriteName(), "coin_b") << "a stepped key holds to the end of the cycle";
    Frames(1);
    EXPECT_EQ(image->SpriteName(), "coin_a");
    // The cache is emptied before the folder that backs it is deleted.
    Resources::UnloadAll();
    std::filesystem::remove_all(root);
}

// Separates three grades of bad input: JSON that can't be parsed gives null and an error, unknown
// names inside valid JSON give warnings and a usable controller, and wrong calls at run time give
// log lines and leave the state alone.
TEST_F(AnimatorTest, BadInputIsLoggedAndHarmless) {
    std::string error;
    EXPECT_EQ(AnimatorController::FromJson("{not json", &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::vector<std::string> warnings;
    auto partial = AnimatorController::FromJson(R"({"States": [{"Name": "A", "Clip": "Missing"}],
        "Clips": [{"Name": "C", "Curves": [{"Property": "Wobble", "Keys": [[0, 1]]}]}],
        "Transitions": [{"From": "A", "To": "Nowhere", "HasExitTime": true}]})", &error, &warnings);
    ASSERT_TRUE(partial);
    // The JSON names no default state, so the first state takes that place.
    EXPECT_EQ(partial->DefaultState, "A");
    EXPECT_TRUE(partial->Transitions.empty());
    // One each for the clip "Missing", the property "Wobble" and the target "Nowhere"; the
    // transition to that target is dropped.
    EXPECT_EQ(warnings.size(), 3u);

    animator->Play("NoSuchState");
    animator->Play("NoSuchState");
    animator->SetTrigger("NoSuchTrigger");
    animator->SetBool("Buy", true);  // a trigger, not a bool
    // Four calls but three lines: the repeated unknown state is logged once, then the unknown
    // trigger and the parameter of the wrong type.
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    EXPECT_EQ(AnimatorController::Load("Animations/NoSuchController"), nullptr);
    // An animator without a controller accepts calls and frames, and reports an empty state name.
    auto& bare = GameObject::Create("Bare").AddComponent<Animator>();
    bare.SetTrigger("Anything");
    bare.Play("Anything");
    Frames(2);
    EXPECT_EQ(bare.CurrentStateName(), "");
}

}  // namespace
}  // namespace anim_test
