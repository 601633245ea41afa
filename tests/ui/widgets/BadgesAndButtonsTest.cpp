/*
 * Drives notification badges and a button command on small trees of nodes. The badge tests call
 * the activation methods and read back the image, text and particles those methods switch. The
 * command test presses a real button and counts the runs, before and after the command is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/AbstractButtonCommand.h"
#include "ui/widgets/BaseNewIcon.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

class Badges : public ui_widgets_test::WidgetTest {
protected:
    // "New_loc" gets a German text as well, so a language switch shows in the badge.
    // "Claim_title_loc" has none, and the test goes back to "en" before it asks for that text.
    void SetUp() override {
        WidgetTest::SetUp();
        AddText("New_loc", "New");
        AddText("Claim_title_loc", "Claim");
        AddText("New_loc", "Neu", "de");
    }
    // Both parts start disabled, so a badge that shows must have been turned on by the call under
    // test. Without the text, textComp stays unset, which makes the incomplete badge.
    template <typename T>
    T& MakeBadge(bool withText = true) {
        auto& go = Node("badge");
        auto& badge = go.AddComponent<T>();
        auto& image = Node("dot", {64, 64}, &go).AddComponent<engine::Image>();
        image.SetEnabled(false);
        badge.imageComp = engine::Handle<engine::Image>(&image);
        if (withText) {
            auto& text = Node("text", {64, 64}, &go).AddComponent<engine::Text>();
            text.SetEnabled(false);
            badge.textComp = engine::Handle<engine::Text>(&text);
        }
        return badge;
    }
};

TEST_F(Badges, ShowTheirTextByArrowTypeAndIgnoreActivateWhenIncomplete) {
    auto& badge = MakeBadge<BaseNewIcon>();
    EXPECT_FALSE(badge.IsShown());
    badge.Activate();
    EXPECT_TRUE(badge.IsShown());
    EXPECT_TRUE(badge.textComp->Enabled());
    EXPECT_EQ(badge.textComp->GetText(), "New");

    LocalizationKeeper::Instance().SetCurrentLanguage("de");
    badge.ArrowType = ArrowTypes::ClaimQuest;
    badge.Activate();
    EXPECT_EQ(badge.textComp->GetText(), "!");  // whatever the language
    badge.SetTextNotification(ArrowTypes::NewItem);
    EXPECT_EQ(badge.textComp->GetText(), "Neu");
    LocalizationKeeper::Instance().SetCurrentLanguage("en");
    badge.SetTextNotification(ArrowTypes::ClaimQuestArrow);
    EXPECT_EQ(badge.textComp->GetText(), "Claim");

    badge.Deactivate();
    EXPECT_FALSE(badge.IsShown());
    EXPECT_FALSE(badge.textComp->Enabled());

    // The image is present here and only the text is missing, yet Activate must leave the badge
    // unshown.
    auto& textless = MakeBadge<BaseNewIcon>(false);
    textless.Activate();
    EXPECT_FALSE(textless.IsShown());
}

TEST_F(Badges, ParticleBadgesDriveTheirParticlesAndActivation) {
    auto& badge = MakeBadge<NewIconWithParticles>();
    auto& burst = Node("burst", {10, 10}, &badge.GetGameObject()).AddComponent<engine::ParticleSystem>();
    // Cleared before the first frame, so that the burst plays because of the badge's calls and not
    // by starting itself.
    burst.PlayOnAwake = false;
    badge.particles = {engine::Handle<engine::ParticleSystem>(&burst)};
    EXPECT_FALSE(badge.IsActivated());
    Frames(1);
    EXPECT_TRUE(badge.IsActivated());  // set once the object is active

    struct Step {
        void (NewIconWithParticles::*call)();
        bool shown, playing, activated;
    };
    // The steps run in order on one badge, so each also tests what it clears from the one before.
    // ActivateOnlyNewIcon has to stop the particles that ActivateOnlyParticles began: shown goes
    // from false to true, playing from true to false, and activated stays true.
    const Step steps[] = {
        {&NewIconWithParticles::Deactivate, false, false, false},
        {&NewIconWithParticles::ActivateOnlyParticles, false, true, true},
        {&NewIconWithParticles::ActivateOnlyNewIcon, true, false, true},
        {&NewIconWithParticles::Deactivate, false, false, false},
        {&NewIconWithParticles::ActivateWithParticles, true, true, true},
    };
    int n = 0;
    for (const auto& step : steps) {
        (badge.*step.call)();
        EXPECT_EQ(badge.IsShown(), step.shown) << n;
        EXPECT_EQ(burst.IsEmitting(), step.playing) << n;
        // PlayOnAwake has to follow the playing state in both directions, not just stay off as it
        // was set above.
        EXPECT_EQ(burst.PlayOnAwake, step.playing) << n;
        EXPECT_EQ(badge.IsActivated(), step.activated) << n;
        ++n;
    }
}

// Counts into an int owned by the test, so the count can still be read once the component is gone.
// The int must outlive the command.
class CountingCommand : public AbstractButtonCommand {
public:
    explicit CountingCommand(int& runs) : runs(runs) {}
    void Activate() override { ++runs; }
    int& runs;
};

TEST_F(Badges, AButtonCommandRunsOncePerClickForItsButtonsLifetime) {
    auto& go = Node("button");
    auto& button = go.AddComponent<engine::Button>();
    int runs = 0;
    // Nothing is wired by hand: the command has to hook itself to the button on its own object,
    // which is why the button is added first.
    auto& command = go.AddComponent<CountingCommand>(runs);
    button.Press();
    button.Press();
    EXPECT_EQ(runs, 2);

    command.ChangeInteractability(false);
    EXPECT_FALSE(button.Interactable());
    command.SetLockingState(true);
    EXPECT_TRUE(command.IsLocked());

    // Gone with its component: a later click runs nothing.
    button.SetInteractable(true);
    // The button was made interactable again above, so the press below cannot stay without effect
    // merely because the button is off. DestroyImmediate removes the command at once, with no
    // frame needed.
    engine::DestroyImmediate(&command);
    button.Press();
    EXPECT_EQ(runs, 2);
}

}  // namespace
