/*
 * Checks the screens and controls a player meets before the game scene: the loading screen, the
 * login prompt, a button that fires a signal, the version label and the login presenter. The
 * fixture puts a hand-driven clock and a preferences store behind engine globals, and counts
 * SkipAuth and StartAuth signals from its own bus. A test builds objects in code or instantiates a
 * template, presses buttons or runs frames, and then reads the counters or the component state.
 * TearDown clears the scenes and globals again, because those globals point at fixture members.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/ISocialNetworkLogin.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/components/SignalButtonCommand.h"
#include "framework/context/AppVersionView.h"
#include "framework/sceneflow/AuthPopUpPresenter.h"
#include "framework/sceneflow/LoadingScreenView.h"
#include "framework/sceneflow/PreGameScenePresenter.h"
#include "framework/sceneflow/SceneFlowObjects.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ViewSignals.h"
#include "tests/framework/log/LogCapture.h"

namespace {

using Signals::ViewSignals;

class PreGameViewsTest : public ::testing::Test {
protected:
    // With a frame step of zero, running a frame adds no time, so fades move by exactly the
    // seconds passed to Advance.
    void SetUp() override {
        clock.SetFrameStep(0);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        engine::PlayerPrefs::SetStore(&prefs);
        Signals::InstallSignals(bus);
        // The two counters are how the tests see what a press did: a button has to reach the bus
        // to change them.
        bus.Subscribe<ViewSignals::SkipAuth>([this] { ++skips; });
        bus.Subscribe<ViewSignals::StartAuth>([this] { ++starts; });
    }
    // Scenes are reset first, while the clock and the store are still installed for anything that
    // runs during destruction. The pointers are then nulled, since clock and prefs die with the
    // fixture.
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    // The clock moves before the frame runs, so that single frame already sees the new time.
    void Advance(double seconds) {
        clock.Advance(seconds);
        loop.RunFrame();
    }
    // Puts the button on a child object, not on the parent itself, so code that needs it has to
    // look below its own object or be given a handle.
    engine::Button& AddButton(engine::GameObject& parent, const char* name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.SetParent(&parent);
        return child.AddComponent<engine::Button>();
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    engine::di::SignalBus bus;
    int skips = 0;
    int starts = 0;
};

// Loads the real template and follows the text alpha through one full pulse and the start of the
// next.
TEST_F(PreGameViewsTest, TheShippedLoadingScreenCoversTheScreenAndItsTextPulses) {
    SceneFlow::TemplateLoadingScreenLoader loader;
    std::unique_ptr<SceneFlow::ILoadingScreen> screen = loader.Load("Prefabs/CanvasLoading");
    ASSERT_NE(screen, nullptr);
    loop.RunFrame();
    auto* view = engine::FindObjectOfType<LoadingScreenView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->_canvas && view->_text) << "the template names its canvas group and text";
    EXPECT_TRUE(view->_canvas->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view->_canvas->Alpha(), 1.0f);

    // One fade takes half a second: at 0.5 s the alpha is at TextFadeAlpha, at 1.0 s it is back at
    // 1, and at 1.25 s it is on its way down again, hence below 0.99.
    Advance(0.5);
    EXPECT_NEAR(view->_text->GetColor().a, LoadingScreenView::TextFadeAlpha, 0.01f);
    Advance(0.5);
    EXPECT_NEAR(view->_text->GetColor().a, 1.0f, 0.01f) << "back and forth, for ever";
    Advance(0.25);
    EXPECT_LT(view->_text->GetColor().a, 0.99f);

    // It survives the change to the game scene.
    engine::SceneManager::Register("Other", std::vector<engine::SceneBuildStep>{[](engine::Scene&) {}});
    engine::SceneManager::LoadScene("Other");
    // The frame gives the scene change a chance to happen before the screen is asked whether it
    // still exists.
    loop.RunFrame();
    EXPECT_TRUE(screen->Exists());

    LogCapture log;
    // An unknown path has to give a null screen, not an empty one.
    EXPECT_EQ(loader.Load("Prefabs/NoSuchScreen"), nullptr);
}

TEST_F(PreGameViewsTest, TheLoginPromptAsksToSkipOrToSignIn) {
    engine::GameObject& popup = engine::GameObject::Create("AuthPopUp");
    auto& presenter = popup.AddComponent<View::Presenters::AuthPopUpPresenter>();
    // The handles are filled by hand, as the template would do, and before Construct. No frame
    // runs before the presses, so the buttons must already be connected when Construct returns.
    presenter._noButton = engine::Handle<engine::Button>(&AddButton(popup, "No"));
    presenter._yesButton = engine::Handle<engine::Button>(&AddButton(popup, "Yes"));
    presenter.Construct(bus);
    presenter._noButton->Press();
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(starts, 0);
    presenter._yesButton->Press();
    EXPECT_EQ(starts, 1);
}

// The base template does all the work; the signal type is the one thing a concrete button adds.
class SkipAuthButton final : public Pellory::Components::SignalButtonCommand0<ViewSignals::SkipAuth> {};

TEST_F(PreGameViewsTest, ASignalButtonFiresOnEveryClickOrDisablesItselfWithoutAButton) {
    engine::GameObject& withButton = engine::GameObject::Create("Skip");
    engine::Button& button = AddButton(withButton, "Button");
    // The command sits on the parent and the button on its child, so this also covers the search
    // through children.
    withButton.AddComponent<SkipAuthButton>().Construct(bus);
    button.Press();
    button.Press();
    EXPECT_EQ(skips, 2);

    LogCapture log;
    engine::GameObject& bare = engine::GameObject::Create("Bare");
    auto& command = bare.AddComponent<SkipAuthButton>();
    command.Construct(bus);
    // Without a button the command turns itself off and leaves exactly one warning that names the
    // object, here "Bare".
    EXPECT_FALSE(command.Enabled());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].second, "Bare can't find Button component, button command is disabled");
}

TEST_F(PreGameViewsTest, TheVersionLabelShowsTheGamesVersion) {
    engine::GameObject& label = engine::GameObject::Create("Version");
    auto& text = label.AddComponent<engine::Text>();
    // The text component is added first so the view has something to write to. The label is read
    // without running a frame, so the version must be written while the view is being added.
    label.AddComponent<AppVersionView>();
    EXPECT_EQ(text.GetText(), "1.3 Build 133");
}

// Keeps the callback instead of answering, which lets the test choose the moment of the reply,
// even after the presenter is gone.
class HeldSocialLogin : public engine::sdk::ISocialNetworkLogin {
public:
    void LogIn(std::function<void(bool)> callback) override { pending = std::move(callback); }
    std::function<void(bool)> pending;
};

TEST_F(PreGameViewsTest, LoginAsksTheSocialNetworkAndALateAnswerAfterTheSceneIsHarmless) {
    HeldSocialLogin social;
    engine::GameObject& object = engine::GameObject::Create("PreGame");
    auto& presenter = object.AddComponent<View::Presenters::PreGameScenePresenter>();
    presenter.Construct(bus, {}, {&social});
    presenter.Login();
    ASSERT_TRUE(social.pending) << "the social network was not asked";
    // The frame after Destroy lets the removal finish. The reply then arrives for a presenter that
    // no longer exists, and the call itself is the check: it must return without using the dead
    // object.
    engine::Destroy(&object);
    loop.RunFrame();
    social.pending(true);
}


TEST_F(PreGameViewsTest, TheShippedLoginPromptIsInjectedAndItsButtonsAnswer) {
    engine::di::Container container;
    // The bus is bound before the prompt is instantiated, because the container passed to
    // Instantiate is where the presenter's dependencies come from.
    container.Bind<engine::di::SignalBus>().FromInstance(bus);
    const auto prompt = engine::Resources::Load<engine::Template>(SceneFlow::AuthPopUpPath);
    ASSERT_NE(prompt, nullptr);
    auto* presenter = engine::Instantiate<View::Presenters::AuthPopUpPresenter>(*prompt, nullptr, container);
    ASSERT_NE(presenter, nullptr);
    EXPECT_FALSE(presenter->GetGameObject().ActiveSelf()) << "hidden until the pre-game presenter shows it";
    presenter->GetGameObject().SetActive(true);
    // Both handles must have been resolved from the template; the presses below would otherwise go
    // through an empty handle.
    ASSERT_TRUE(presenter->_noButton && presenter->_yesButton);
    presenter->_yesButton->Press();
    presenter->_noButton->Press();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(skips, 1);
}

}  // namespace
