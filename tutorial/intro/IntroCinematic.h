#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class SignalBus;
}

namespace Controllers {

// Leaves the intro: at once when the game has run before, else when skipped
// (a tap, the back key, or the end of the story).
class IntroViewController : public engine::Component {
public:
    static constexpr const char* FirstLaunchKey = "First Launch";
    static constexpr float SkipFadeSeconds = 1;

    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Button> _skipButton;

    void Construct(engine::di::SignalBus& signalBus) { _signalBus = &signalBus; }
    // Fades the cover in over a second, then asks for preloading; once.
    void SkipIntro();
    bool Skipping() const { return skipping; }

    static void Describe(engine::reflect::TypeBuilder<IntroViewController>& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine FadeAndLeave();
    void Leave();

    engine::di::SignalBus* _signalBus = nullptr;
    bool skipping = false;
    bool left = false;
};

}  // namespace Controllers

// The two story lines, one step per call.
class TextController : public engine::Component {
public:
    static constexpr int32_t Steps = 18;

    engine::Handle<engine::Animator> line1;
    engine::Handle<engine::Animator> line2;
    engine::Handle<engine::Text> text1;
    engine::Handle<engine::Text> text2;
    int32_t textorder = 0;

    void CycleText();

    static void Describe(engine::reflect::TypeBuilder<TextController>& type);
};

// The closing words, one step per call.
class SpeechController : public engine::Component {
public:
    static constexpr int32_t Steps = 8;

    engine::Handle<engine::Animator> line1;
    engine::Handle<engine::Text> text1;
    int32_t textorder = 0;

    void CycleText();

    static void Describe(engine::reflect::TypeBuilder<SpeechController>& type);
};

class Eyes : public engine::Component {
public:
    engine::Handle<engine::GameObject> Orange;
    engine::Handle<engine::GameObject> Yellow;

    static void Describe(engine::reflect::TypeBuilder<Eyes>& type);
};

// One view of the intro: its picture shows while the camera is on, and its
// animator moves over it.
class IntroCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> View;

    void SetOn(bool on);
    bool IsOn() const;

    static void Describe(engine::reflect::TypeBuilder<IntroCamera>& type);
};

// Sets one trigger on the animator of each named object of the loaded scene
// as its state is entered; names not in the scene are passed over.
class IntroTriggerScript : public engine::StateMachineBehaviour {
public:
    IntroTriggerScript(std::string trigger, std::vector<std::string> objects, bool log = false)
        : trigger(std::move(trigger)), objects(std::move(objects)), log(log) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    std::vector<engine::Handle<engine::Animator>> found;

private:
    std::string trigger;
    std::vector<std::string> objects;
    bool log;
};

// Turns one camera off and another on, and plays a state of the new one.
class IntroCameraSwitch : public engine::StateMachineBehaviour {
public:
    IntroCameraSwitch(std::string from, std::string to, std::string state)
        : from(std::move(from)), to(std::move(to)), state(std::move(state)) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;

    engine::Handle<IntroCamera> camera1;
    engine::Handle<IntroCamera> camera2;

private:
    std::string from;
    std::string to;
    std::string state;
};

class TextDisplay final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    engine::Handle<TextController> controller;
};

class SpeechDisplay final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    engine::Handle<SpeechController> controller;
};

class ForestTrigger final : public IntroTriggerScript {
public:
    ForestTrigger() : IntroTriggerScript("ForestTrigger", {"Intro_Forest"}) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    engine::Handle<Eyes> eyes;
};

// Waits for a tap while its state runs, then sets "Trigger1" on its own animator.
class TriggerScript final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

inline constexpr const char* IntroSceneTemplate = "GUI/Intro/IntroScene";
inline constexpr const char* IntroPicturesFolder = "GUI/Intro";

// Puts the intro's template into the scene being built.
void BuildIntroScene(engine::Scene& scene);
