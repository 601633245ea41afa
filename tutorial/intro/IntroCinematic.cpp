/*
 * Plays the opening story and then asks for preloading. BuildIntroScene instantiates the scene
 * template, whose animator states run the behaviours registered here by name; these set triggers
 * on other objects, switch cameras and advance the two text controllers. Behaviours find their
 * targets by object name at the moment a state is entered, so the names here and in the template
 * must agree. Every way out ends in IntroViewController::Leave, which fires its signal at most
 * once: directly when the game has run before, otherwise after the fade that SkipIntro starts.
 */
#include "tutorial/intro/IntroCinematic.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "framework/signals/LevelSignals.h"

namespace Controllers {

void IntroViewController::Awake() {
    if (engine::Button* skip = _skipButton.Get()) skip->OnClick.AddListener([this] { SkipIntro(); });
}

// Only the exact text "TRUE" counts as an earlier launch; the empty default and any other value
// let the story play. In that case nothing is started here, and the animators carry the scene
// until a skip arrives. Construct has to come before this call, as Leave may need the signal bus
// at once.
void IntroViewController::Start() {
    const std::string value = engine::PlayerPrefs::GetString(FirstLaunchKey, "");
    engine::Debug::Log("[IntroViewController]: CheckFirstLaunch:" + value);
    if (value == "TRUE") {
        Leave();
    } else if (!_image && !_skipButton) {
        SkipIntro();  // a scene without its template has nothing to play
    }
}

void IntroViewController::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) SkipIntro();
}

// The button, the Escape key, the last clip and Start can all arrive here, some of them in the
// same second. The first call wins: skipping stops a second fade, and left stops a fade after the
// intro has already been left.
void IntroViewController::SkipIntro() {
    if (skipping || left) return;
    skipping = true;
    engine::Debug::Log("[IntroViewController]: SkipIntro");
    StartCoroutine(FadeAndLeave());
}

engine::Routine IntroViewController::FadeAndLeave() {
    // The fade starts from the cover's present alpha, so a cover that is already half visible does
    // not jump back. Without an image the loop still waits out its second and then leaves.
    const float from = _image ? _image->GetAlpha() : 1.f;
    if (engine::Image* image = _image.Get()) {
        image->GetGameObject().SetActive(true);
        image->SetRaycastTarget(true);  // the story below takes no more taps
    }
    // Unscaled time keeps the fade at one second whatever the game's time scale is. Starting from
    // alpha 0.5, half a second in gives 0.5 + 0.5 * 0.5 = 0.75.
    for (float elapsed = 0; elapsed < SkipFadeSeconds; elapsed += engine::Time::UnscaledDeltaTime()) {
        if (engine::Image* image = _image.Get()) image->SetAlpha(from + (1 - from) * elapsed / SkipFadeSeconds);
        co_await engine::NextFrame();
    }
    // The loop ends before it writes the value for the full second, so the last frame drawn is
    // slightly short of opaque; this closes the gap before the signal goes out.
    if (engine::Image* image = _image.Get()) image->SetAlpha(1);
    Leave();
}

void IntroViewController::Leave() {
    if (left) return;
    // Set before the signal is fired, so a handler that leads back here finds the work done and
    // does not fire it again.
    left = true;
    if (_signalBus) _signalBus->Fire(Signals::LevelSignals::PreloadingRequestSignal{});
}

void IntroViewController::Describe(engine::reflect::TypeBuilder<IntroViewController>& type) {
    type.Field("_image", &IntroViewController::_image).Field("_skipButton", &IntroViewController::_skipButton);
}

}  // namespace Controllers

namespace {

void Play(const engine::Handle<engine::Animator>& animator, const char* state) {
    if (engine::Animator* a = animator.Get()) a->Play(state);
}
void Say(const engine::Handle<engine::Text>& text, const char* words) {
    if (engine::Text* t = text.Get()) t->SetText(words);
}

// One call's worth of changes to the two lines. Words and fades are separate, so a line can stay
// on screen untouched while the other one appears, and a fade-out needs no words.
struct StoryStep {
    const char* Line1;  // null: unchanged
    const char* Line2;
    bool FadeIn1, FadeIn2, FadeOut;
};

constexpr std::array<StoryStep, TextController::Steps> Story = {{
    {"I dreamt of a land", nullptr, true, false, false},
    {nullptr, "Overlooked by a mighty keep.", false, true, false},
    {nullptr, nullptr, false, false, true},
    {"A thriving kingdom", "that stood in harmony with the earth.", true, true, false},
    {nullptr, nullptr, false, false, true},
    {"They crafted new", "technologies...", true, true, false},
    {nullptr, nullptr, false, false, true},
    {"And set out to explore", "new lands.", true, true, false},
    {nullptr, nullptr, false, false, true},
    {"They made scientific", "discoveries...", true, true, false},
    {nullptr, nullptr, false, false, true},
    {"And shared their wealth", "and knowledge.", true, true, false},
    {nullptr, nullptr, false, false, true},
    {"They stood together", nullptr, true, false, false},
    {nullptr, "to defend the kingdom they built.", false, true, false},
    {nullptr, nullptr, false, false, true},
    {"And to build a brighter", "future for all.", true, true, false},
    {nullptr, nullptr, false, false, true},
}};

// A text to show, or null for a fade-out.
constexpr std::array<const char*, SpeechController::Steps> Speech = {
    "And the story of this kingdom...", "...", ".", "..", "...", nullptr, "Begins with you.", nullptr};

}  // namespace

// Advances by one step per call and does nothing once all 18 are used up. The range check also
// covers a textorder set from the template, since that field is described below.
void TextController::CycleText() {
    if (textorder < 0 || textorder >= Steps) return;
    const StoryStep& step = Story[static_cast<std::size_t>(textorder)];
    // The words go in before the fade-in starts, so the line never fades in with its previous
    // text.
    if (step.Line1) Say(text1, step.Line1);
    if (step.Line2) Say(text2, step.Line2);
    if (step.FadeIn1) Play(line1, "TextFadeIn");
    if (step.FadeIn2) Play(line2, "TextFadeIn2");
    if (step.FadeOut) {
        Play(line1, "TextFadeOut");
        Play(line2, "TextFadeOut2");
    }
    ++textorder;
}

void TextController::Describe(engine::reflect::TypeBuilder<TextController>& type) {
    type.Field("line1", &TextController::line1)
        .Field("line2", &TextController::line2)
        .Field("text1", &TextController::text1)
        .Field("text2", &TextController::text2)
        .Field("textorder", &TextController::textorder);
}

// A null entry in the table stands for a fade-out. The first five calls replace the words and fade
// them in, the sixth fades out, the seventh shows the last words and the eighth fades those out;
// further calls do nothing.
void SpeechController::CycleText() {
    if (textorder < 0 || textorder >= Steps) return;
    if (const char* words = Speech[static_cast<std::size_t>(textorder)]) {
        Say(text1, words);
        Play(line1, "Speech_Txt_FadeIn");
    } else {
        Play(line1, "Speech_Txt_FadeOut");
    }
    ++textorder;
}

void SpeechController::Describe(engine::reflect::TypeBuilder<SpeechController>& type) {
    type.Field("line1", &SpeechController::line1)
        .Field("text1", &SpeechController::text1)
        .Field("textorder", &SpeechController::textorder);
}

void Eyes::Describe(engine::reflect::TypeBuilder<Eyes>& type) {
    type.Field("Orange", &Eyes::Orange).Field("Yellow", &Eyes::Yellow);
}

// Keeps three things in step: the component's own flag, the picture object and the animator beside
// the component. IsOn reads the first two, so switching one of them elsewhere makes it answer
// false.
void IntroCamera::SetOn(bool on) {
    SetEnabled(on);
    if (engine::GameObject* view = View.Get()) view->SetActive(on);
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

bool IntroCamera::IsOn() const {
    const engine::GameObject* view = View.Get();
    // A camera without a picture is judged by its flag alone.
    return Enabled() && (!view || view->ActiveSelf());
}

void IntroCamera::Describe(engine::reflect::TypeBuilder<IntroCamera>& type) { type.Field("View", &IntroCamera::View); }

namespace {

// A missing object and an object without the component both give null, so callers need a single
// test.
template <typename C>
C* ComponentOf(const std::string& objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    return object ? object->GetComponent<C>() : nullptr;
}

}  // namespace

void IntroTriggerScript::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    if (log) engine::Debug::Log("TRIGGER");
    for (const std::string& name : objects) {
        engine::Animator* animator = ComponentOf<engine::Animator>(name);
        if (!animator) continue;
        // The list is not cleared on entry: a state entered twice adds its animators a second
        // time.
        found.emplace_back(animator);
        animator->SetTrigger(trigger);
    }
}

// Both cameras are looked up afresh on each entry. The old one goes off before the new one comes
// on, so the two pictures are not switched on together by this step.
void IntroCameraSwitch::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    camera1 = engine::Handle<IntroCamera>(ComponentOf<IntroCamera>(from));
    camera2 = engine::Handle<IntroCamera>(ComponentOf<IntroCamera>(to));
    if (camera1) camera1->SetOn(false);
    if (!camera2) return;
    // SetOn also enables the new camera's animator, so it is running again by the time Play names
    // its state.
    camera2->SetOn(true);
    if (auto* animator = camera2->GetGameObject().GetComponent<engine::Animator>()) animator->Play(state);
}

// The state machine sets the pace of the story: each entry into a state carrying this behaviour
// moves the text on by one step. The number and order of such states must therefore match the
// Story table.
void TextDisplay::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    controller = engine::Handle<TextController>(ComponentOf<TextController>("Controller"));
    if (controller) controller->CycleText();
}

void SpeechDisplay::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    controller = engine::Handle<SpeechController>(ComponentOf<SpeechController>("Controller"));
    if (controller) controller->CycleText();
}

// Shows both eye objects first and then lets the base class set "ForestTrigger" on "Intro_Forest".
// The base call stands outside the test, so the forest moves even when no Eyes component is found.
void ForestTrigger::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    eyes = engine::Handle<Eyes>(ComponentOf<Eyes>("Controller"));
    if (eyes) {
        if (engine::GameObject* orange = eyes->Orange.Get()) orange->SetActive(true);
        if (engine::GameObject* yellow = eyes->Yellow.Get()) yellow->SetActive(true);
    }
    IntroTriggerScript::OnStateEnter(animator, state);
}

void TriggerScript::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    engine::Debug::Log("STATE ENTER");
}

// Runs on every update of the state, but GetMouseButtonDown is true only in the frame of the
// press, so holding the button sets the trigger once.
void TriggerScript::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Debug::Log("TriggerScript");
    engine::Debug::Log("INPUT");
    animator.SetTrigger("Trigger1");
}

namespace {

using Behaviours = engine::reflect::ClassRegistry<engine::StateMachineBehaviour>;

// The registered name and the trigger are separate: "SpriteAnimTrigger" sets "ShipTrigger", and
// "FactoryTrigger" sets "FactoryManTrigger". The factory keeps its own copy of the object list and
// makes a new behaviour on each call. The char pointers are kept as they are, so they must outlive
// the registry, as string literals do.
bool Trigger(const char* name, const char* trigger, std::vector<std::string> objects, bool log = false) {
    return Behaviours::Register(name, [=] { return std::make_unique<IntroTriggerScript>(trigger, objects, log); });
}
// Argument order matters, as all four are plain strings: the registered name, the camera to turn
// off, the camera to turn on, and the state the latter plays.
bool Switch(const char* name, const char* from, const char* to, const char* state) {
    return Behaviours::Register(name, [=] { return std::make_unique<IntroCameraSwitch>(from, to, state); });
}
// For behaviours that need no arguments; S must be default constructible. The helpers return a
// bool so that filling the static array below runs the registrations during static initialisation.
template <typename S>
bool Script(const char* name) {
    return Behaviours::Register(name, [] { return std::make_unique<S>(); });
}

// The scripts the intro's animators name on their states.
[[maybe_unused]] const bool introScripts[] = {
    Trigger("LogoTrigger", "LogoTrigger", {"BH_Logo"}),
    Trigger("ScientistTrigger", "ScientistTrigger", {"Intro_Scientist_Sprite_0"}),
    Trigger("ShipTrigger", "ShipTrigger", {"Intro_Ship__Sprite_0"}),
    Trigger("SpriteAnimTrigger", "ShipTrigger", {"Intro_Ship__Sprite_0"}, true),
    Trigger("ExplosionTrigger", "ExplosionTrigger", {"Intro_Explosion_Sprite_0"}),
    Trigger("SunTrigger", "SunTrigger", {"Intro_Sun"}),
    Trigger("SunGrowTrigger", "SunGrowTrigger", {"Sun1"}),
    Trigger("BirdTrigger", "BirdTrigger", {"Bird"}),
    Trigger("ArmyTrigger", "ArmyTrigger", {"Good Guys"}),
    Trigger("BadArmyTrigger", "BadArmyTrigger", {"Bad Guys"}),
    Trigger("ArmyCloudTrigger", "ArmyCloudTrigger",
            {"Intro_ArmyCloud_Sprite_0", "Intro_ArmyCloud_Sprite_0 (1)", "Intro_ArmyCloud_Sprite_0 (2)"}, true),
    Trigger("FactoryManTrigger", "FactoryManTrigger",
            {"Intro_FactoryMan1_Sprite_0 (1)", "Intro_FactoryMan2_Sprite_0 (1)", "Intro_FactoryMan3_Sprite_0 (1)",
             "Intro_FactoryMan2_Sprite_0 (2)", "Intro_FactoryMan3_Sprite_0 (2)", "Intro_FactoryMan1_Sprite_0 (3)",
             "Intro_FactoryMan2_Sprite_0 (3)", "Intro_FactoryMan3_Sprite_0 (3)"}),
    Trigger("FactoryTrigger", "FactoryManTrigger", {"Intro_FactoryMan2_Sprite_0 (1)"}),
    Trigger("FrameTrigger", "FrameTrigger", {"Panel"}),
    Trigger("SpeechTrigger", "SpeechTrigger", {"SpeechBubble"}),
    Trigger("WhiteOutTrigger", "WhiteOutTrigger", {"WhiteOut"}),
    Switch("Cam1SwitchFactory", "Camera1", "CameraFactory", "CamFactory_Pan1"),
    Switch("Cam2Switch3", "Camera1", "CameraForest", "Cam3_Idle1"),
    Switch("CamFactorySwitchTown", "CameraFactory", "CameraTown", "Idle1"),
    // The bundled scene goes through the forest on its way to the workshop.
    Switch("CamForestSwitchFactory", "CameraForest", "CameraFactory", "CamFactory_Pan1"),
    Script<ForestTrigger>("ForestTrigger"),
    Script<TextDisplay>("TextDisplay"),
    Script<SpeechDisplay>("SpeechDisplay"),
    Script<TriggerScript>("TriggerScript"),
};

// The story's last clip leaves the intro the way a skip does.
[[maybe_unused]] const bool skipEvent = [] {
    // The clip's event goes through the same guards as a tap, so a story that ends during a skip
    // starts no second fade.
    engine::Animator::RegisterEventHandler<Controllers::IntroViewController>(
        "SkipIntro", &Controllers::IntroViewController::SkipIntro);
    return true;
}();

}  // namespace

REGISTER_TEMPLATE_COMPONENT(Controllers::IntroViewController);
REGISTER_TEMPLATE_COMPONENT(TextController);
REGISTER_TEMPLATE_COMPONENT(SpeechController);
REGISTER_TEMPLATE_COMPONENT(Eyes);
REGISTER_TEMPLATE_COMPONENT(IntroCamera);

void BuildIntroScene(engine::Scene& scene) {
    // The scene needs all of its pictures at once; decoded one after another they would hold
    // the first frame back longer than the rest of the start-up.
    engine::Resources::Prefetch(IntroPicturesFolder, true);
    const auto original = engine::Resources::Load<engine::Template>(IntroSceneTemplate);
    if (!original) {
        // Without its pictures the intro still leads on to the game.
        engine::Debug::LogError(std::string("[Intro] no intro scene at ") + IntroSceneTemplate);
        // This bare controller has neither image nor button, which is the case Start answers with
        // SkipIntro: a second passes without a picture and then the preloading signal is fired.
        scene.CreateGameObject("Intro").AddComponent<Controllers::IntroViewController>();
        return;
    }
    engine::Instantiate(*original, nullptr);
}
