// The first launch's intro: its story and speech, the state scripts that pace
// them, the first-launch check, the skip, the white cover and the slideshow.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/EventSystem.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/LevelSignals.h"
#include "tests/ui/lists/ListFixture.h"
#include "tutorial/intro/IntroCinematic.h"
#include "tutorial/intro/IntroOverlay.h"
#include "tutorial/intro/WhiteOutCanvas.h"

namespace tutorial_test {
namespace {

class IntroTest : public lists_test::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        Signals::InstallSignals(bus);
        preloadRequests = engine::di::ScopedSignalSubscription(
            bus.Subscribe<Signals::LevelSignals::PreloadingRequestSignal>([this] { ++preloads; }));
    }
    void TearDown() override {
        preloadRequests = {};
        ListTest::TearDown();
    }

    static engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine::GameObject::Create(name, parent);
        object.AddComponent<engine::RectTransform>();
        return object;
    }
    // An animator whose states are empty clips of a second, with the given scripts.
    static engine::Animator& WithStates(engine::GameObject& object, const std::vector<std::string>& states,
                                        const std::vector<std::string>& triggers = {},
                                        const std::vector<std::string>& scriptsOfSecond = {}) {
        nlohmann::json controller = {{"DefaultState", "Idle"},
                                     {"States", {{{"Name", "Idle"}, {"Clip", "Wait"}}}},
                                     {"Clips", {{{"Name", "Wait"}, {"Length", 1}}}},
                                     {"Parameters", nlohmann::json::array()}};
        for (std::size_t i = 0; i < states.size(); ++i) {
            nlohmann::json s = {{"Name", states[i]}, {"Clip", "Wait"}};
            if (i == 0 && !scriptsOfSecond.empty()) s["Behaviours"] = scriptsOfSecond;
            controller["States"].push_back(s);
        }
        for (const auto& t : triggers) controller["Parameters"].push_back({{"Name", t}, {"Type", "Trigger"}});
        auto& animator = object.AddComponent<engine::Animator>();
        std::string error;
        animator.SetController(engine::AnimatorController::FromJson(controller.dump(), &error));
        EXPECT_TRUE(error.empty()) << error;
        return animator;
    }
    // The game's road after the intro: the cover's fade, then a request for preloading.
    Controllers::IntroViewController& MakeIntro(engine::GameObject*& cover) {
        engine::GameObject& root = Object("Intro");
        cover = &Object("Cover", &root);
        auto& image = cover->AddComponent<engine::Image>();
        image.SetAlpha(0);
        auto& intro = root.AddComponent<Controllers::IntroViewController>();
        intro._image = engine::Handle<engine::Image>(&image);
        intro.Construct(bus);
        return intro;
    }

    engine::di::SignalBus bus;
    engine::di::ScopedSignalSubscription preloadRequests;
    int preloads = 0;
};

TEST_F(IntroTest, TheStoryTellsItsEighteenStepsAndANineteenthCallChangesNothing) {
    auto& story = Object("Controller").AddComponent<TextController>();
    engine::GameObject& line1 = Object("Line1");
    engine::GameObject& line2 = Object("Line2");
    story.text1 = engine::Handle<engine::Text>(&line1.AddComponent<engine::Text>());
    story.text2 = engine::Handle<engine::Text>(&line2.AddComponent<engine::Text>());
    story.line1 = engine::Handle<engine::Animator>(&WithStates(line1, {"TextFadeIn", "TextFadeOut"}));
    story.line2 = engine::Handle<engine::Animator>(&WithStates(line2, {"TextFadeIn2", "TextFadeOut2"}));
    Frames(1);

    struct Expected {
        int step;
        const char* text1;
        const char* text2;
        const char* state1;
        const char* state2;
    };
    // Lines are set and faded in, one or both at a time; a fade-out keeps the words.
    const std::vector<Expected> table = {
        {0, "I dreamt of a land", "", "TextFadeIn", "Idle"},
        {1, "I dreamt of a land", "Overlooked by a mighty keep.", "TextFadeIn", "TextFadeIn2"},
        {2, "I dreamt of a land", "Overlooked by a mighty keep.", "TextFadeOut", "TextFadeOut2"},
        {3, "A thriving kingdom", "that stood in harmony with the earth.", "TextFadeIn", "TextFadeIn2"},
        {12, "And shared their wealth", "and knowledge.", "TextFadeOut", "TextFadeOut2"},
        {13, "They stood together", "and knowledge.", "TextFadeIn", "TextFadeOut2"},
        {14, "They stood together", "to defend the kingdom they built.", "TextFadeIn", "TextFadeIn2"},
        {16, "And to build a brighter", "future for all.", "TextFadeIn", "TextFadeIn2"},
        {17, "And to build a brighter", "future for all.", "TextFadeOut", "TextFadeOut2"},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.step);
        while (story.textorder <= row.step) story.CycleText();
        EXPECT_EQ(story.text1->GetText(), row.text1);
        EXPECT_EQ(story.text2->GetText(), row.text2);
        EXPECT_EQ(story.line1->CurrentStateName(), row.state1);
        EXPECT_EQ(story.line2->CurrentStateName(), row.state2);
    }
    story.text1->SetText("kept");
    story.line1->Play("Idle");
    story.CycleText();
    EXPECT_EQ(story.textorder, TextController::Steps);
    EXPECT_EQ(story.text1->GetText(), "kept");
    EXPECT_EQ(story.line1->CurrentStateName(), "Idle");
}

TEST_F(IntroTest, TheAnimatorsStatesRunTheScriptsThatSpeakTriggerAndSwitchCameras) {
    engine::GameObject& controllerObject = Object("Controller");
    auto& speech = controllerObject.AddComponent<SpeechController>();
    auto& eyes = controllerObject.AddComponent<Eyes>();
    engine::GameObject& bubble = Object("SpeechText");
    speech.text1 = engine::Handle<engine::Text>(&bubble.AddComponent<engine::Text>());
    speech.line1 = engine::Handle<engine::Animator>(&WithStates(bubble, {"Speech_Txt_FadeIn", "Speech_Txt_FadeOut"}));
    engine::Animator& logo = WithStates(Object("BH_Logo"), {"Shown"}, {"LogoTrigger"});
    engine::Animator& forest = WithStates(Object("Intro_Forest"), {"Shown"}, {"ForestTrigger"});
    engine::GameObject& orange = Object("Orange");
    orange.SetActive(false);
    eyes.Orange = engine::Handle<engine::GameObject>(&orange);
    // Two cameras, each over its own view.
    auto camera = [&](const std::string& name, bool on, const std::vector<std::string>& states) -> IntroCamera& {
        engine::GameObject& object = Object(name);
        engine::GameObject& view = Object(name + "View", &object);
        view.SetActive(on);
        WithStates(object, states).SetEnabled(on);
        auto& c = object.AddComponent<IntroCamera>();
        c.View = engine::Handle<engine::GameObject>(&view);
        c.SetOn(on);
        return c;
    };
    IntroCamera& first = camera("Camera1", true, {"Cam1_Idle"});
    IntroCamera& factory = camera("CameraFactory", false, {"CamFactory_Pan1"});
    // A director whose second state names the scripts, as the intro's timeline does;
    // one of them sets a trigger on an object the scene does not have.
    engine::Animator& director =
        WithStates(Object("Director"), {"Say"}, {},
                   {"SpeechDisplay", "LogoTrigger", "ForestTrigger", "Cam1SwitchFactory", "SunTrigger"});
    Frames(1);
    EXPECT_TRUE(logged.empty()) << logged.front();
    director.Play("Say");
    Frames(2);

    EXPECT_EQ(speech.text1->GetText(), "And the story of this kingdom...");
    EXPECT_EQ(speech.line1->CurrentStateName(), "Speech_Txt_FadeIn");
    EXPECT_TRUE(logo.GetTrigger("LogoTrigger") || logo.CurrentStateName() == "Shown");
    EXPECT_TRUE(forest.GetTrigger("ForestTrigger") || forest.CurrentStateName() == "Shown");
    EXPECT_TRUE(orange.ActiveSelf()) << "the forest's eyes open";
    EXPECT_FALSE(first.IsOn());
    EXPECT_TRUE(factory.IsOn());
    EXPECT_EQ(factory.GetGameObject().GetComponent<engine::Animator>()->CurrentStateName(), "CamFactory_Pan1");

    // The dots, a fade-out that keeps the words, the last words, and nothing after the eighth.
    while (speech.textorder < 5) speech.CycleText();
    EXPECT_EQ(speech.text1->GetText(), "...");
    speech.CycleText();
    EXPECT_EQ(speech.line1->CurrentStateName(), "Speech_Txt_FadeOut");
    EXPECT_EQ(speech.text1->GetText(), "...");
    speech.CycleText();
    EXPECT_EQ(speech.text1->GetText(), "Begins with you.");
    speech.CycleText();
    speech.text1->SetText("kept");
    speech.CycleText();
    EXPECT_EQ(speech.textorder, SpeechController::Steps);
    EXPECT_EQ(speech.text1->GetText(), "kept");
}

TEST_F(IntroTest, TheFirstLaunchCheckLeavesAtOnceOnlyWhenTheGameHasRunBefore) {
    struct Case {
        const char* stored;
        int preloadsAfterAFrame;
    };
    for (const Case& c : std::vector<Case>{{"TRUE", 1}, {nullptr, 0}, {"FALSE", 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetString("First Launch", c.stored);
        preloads = 0;
        std::vector<std::string> lines;
        const auto listener = engine::Debug::AddListener(
            [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        engine::GameObject* cover = nullptr;
        Controllers::IntroViewController& intro = MakeIntro(cover);
        Frames(1);
        engine::Debug::RemoveListener(listener);
        EXPECT_EQ(preloads, c.preloadsAfterAFrame);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string("[IntroViewController]: CheckFirstLaunch:") + (c.stored ? c.stored : "")),
                  lines.end());
        Frames(90);
        EXPECT_EQ(preloads, c.preloadsAfterAFrame) << "the intro plays until it is skipped or ends";
        engine::DestroyImmediate(&intro.GetGameObject());
    }
}

TEST_F(IntroTest, ASkipFadesTheCoverInOverASecondThenAsksForPreloadingOnce) {
    engine::GameObject* cover = nullptr;
    Controllers::IntroViewController& intro = MakeIntro(cover);
    Frames(2);
    intro.SkipIntro();
    intro.SkipIntro();
    Frames(30);
    EXPECT_EQ(preloads, 0);
    EXPECT_NEAR(intro._image->GetAlpha(), 0.5f, 0.05f);
    EXPECT_TRUE(intro._image->RaycastTarget()) << "the cover takes the taps that follow";
    Frames(32);
    EXPECT_EQ(preloads, 1);
    EXPECT_FLOAT_EQ(intro._image->GetAlpha(), 1);
    intro.SkipIntro();
    Frames(90);
    EXPECT_EQ(preloads, 1);
}

TEST_F(IntroTest, TheBundledIntroLoadsCleanlyTellsItsStoryAndEndsOnItsOwnOrOnATapOrTheBackKey) {
    engine::EventSystem events;
    engine::SceneManager::Register("Intro_8_26", BuildIntroScene);
    enum class Leave { Watch, Tap, Back };
    for (Leave leave : {Leave::Watch, Leave::Tap, Leave::Back}) {
        SCOPED_TRACE(static_cast<int>(leave));
        preloads = 0;
        logged.clear();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Intro_8_26"));
        Frames(1);
        auto* intro = engine::FindObjectOfType<Controllers::IntroViewController>();
        ASSERT_NE(intro, nullptr);
        intro->Construct(bus);
        Frames(2);
        EXPECT_TRUE(logged.empty()) << logged.front();
        auto* story = engine::FindObjectOfType<TextController>();
        auto* speech = engine::FindObjectOfType<SpeechController>();
        ASSERT_TRUE(story && speech);
        // Mid-story: the first lines were told and the workshop's camera is on.
        Frames(16 * 60);
        EXPECT_GE(story->textorder, 6);
        EXPECT_LT(story->textorder, 12);
        EXPECT_EQ(story->text1->GetText(), "They crafted new");
        auto* workshop = engine::GameObject::Find("CameraFactory")->GetComponent<IntroCamera>();
        EXPECT_TRUE(workshop->IsOn());
        EXPECT_FALSE(engine::GameObject::Find("Camera1")->GetComponent<IntroCamera>()->IsOn());
        EXPECT_EQ(preloads, 0);
        if (leave == Leave::Watch) {
            Frames(40 * 60);
            EXPECT_EQ(story->textorder, TextController::Steps);
            EXPECT_EQ(speech->textorder, SpeechController::Steps);
            EXPECT_EQ(speech->text1->GetText(), "Begins with you.");
        } else if (leave == Leave::Tap) {
            events.Process();
            events.Tap({540, 960});
            loop.RunFrame();
            EXPECT_TRUE(intro->Skipping());
        } else {
            events.Process();
            events.KeyDown(engine::KeyCode::Escape);
            events.KeyUp(engine::KeyCode::Escape);
            loop.RunFrame();
            EXPECT_TRUE(intro->Skipping());
        }
        Frames(70);
        EXPECT_EQ(preloads, 1);
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST_F(IntroTest, TheWhiteCoverFadesForAboutFiveSecondsThenGoesAndClosingIsAtOnce) {
    engine::GameObject& screen = Object("Screen");
    WhiteOutCanvas* fade = WhiteOutCanvas::CreateIn(screen);
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->whiteOut);
    EXPECT_FLOAT_EQ(fade->whiteOut->GetAlpha(), 1);
    EXPECT_FLOAT_EQ(fade->speed, 0.2f);
    engine::Handle<engine::GameObject> object(&fade->GetGameObject());
    Frames(1);
    WhiteOutCanvasService service;
    service.StartFading();
    Frames(150);
    ASSERT_TRUE(object);
    EXPECT_NEAR(fade->whiteOut->GetAlpha(), 0.5f, 0.02f);
    Frames(135);
    ASSERT_TRUE(object);
    EXPECT_GT(fade->whiteOut->GetAlpha(), 0);
    Frames(25);
    EXPECT_FALSE(object);

    WhiteOutCanvas* second = WhiteOutCanvas::CreateIn(screen);
    ASSERT_NE(second, nullptr);
    engine::Handle<engine::GameObject> secondObject(&second->GetGameObject());
    service.CloseFading();
    Frames(1);
    EXPECT_FALSE(secondObject);
    service.CloseFading();  // nothing left to close
    service.StartFading();
    Frames(1);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(IntroTest, TheSlideshowShowsEachPictureDarkensItAndFinishesAfterTheLast) {
    engine::GameObject& root = Object("Slides");
    auto& holder = Object("Holder", &root).AddComponent<engine::Image>();
    auto first = std::make_shared<engine::Sprite>();
    auto second = std::make_shared<engine::Sprite>();
    root.SetActive(false);
    auto& slides = root.AddComponent<IntroOverlay>();
    slides.ImageHolder = engine::Handle<engine::Image>(&holder);
    slides.Images = {first, second};
    slides.SwitchTime = 1;
    slides.DarkeningTime = 0.5f;
    int finished = 0;
    slides.Finished.AddListener([&] { ++finished; });
    holder.SetColor({0, 0, 0, 1});
    root.SetActive(true);
    EXPECT_EQ(holder.GetSprite(), first);
    EXPECT_TRUE(slides.showing);
    Frames(50);
    EXPECT_GT(holder.GetColor().r, 0.5f) << "a shown picture brightens";
    Frames(20);  // past its second
    EXPECT_FALSE(slides.showing);
    EXPECT_EQ(holder.GetSprite(), first);
    Frames(40);  // past the darkening
    EXPECT_TRUE(slides.showing);
    EXPECT_EQ(holder.GetSprite(), second);
    EXPECT_EQ(finished, 0);
    // Holding the pointer moves on early.
    engine::Input::SetMouseButton(0, true);
    Frames(3);
    engine::Input::SetMouseButton(0, false);
    EXPECT_FALSE(slides.showing);
    Frames(40);
    EXPECT_EQ(finished, 1);
    Frames(200);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace tutorial_test
