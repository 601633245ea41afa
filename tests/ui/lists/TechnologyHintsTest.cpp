/*
 * Exercises two hint widgets on objects built by hand: a technology cell whose images follow its
 * selection, and a technology hint whose texts, bar and buy button are called directly. Frames
 * steps the engine, so the tests can compare the state before and after a frame. In the second
 * test the hint and its sequence host sit on one object.
 */
#include <gtest/gtest.h>

#include "tests/ui/lists/ListFixture.h"
#include "ui/hints/TechnologyHints.h"

using namespace lists_test;

namespace {

class TechnologyHintsTest : public ListTest {};

TEST_F(TechnologyHintsTest, TheTechCellSwapsItsBackgroundsWithItsSelection) {
    engine::GameObject& cell = engine::GameObject::Create("Cell");
    // Kept inactive while the component is added and its image fields are filled, so that enabling
    // it finds them set; the checks right after SetActive(true) run without a frame in between.
    cell.SetActive(false);
    auto image = [&](const char* name) {
        return &engine::GameObject::Create(name, &cell).AddComponent<engine::Image>();
    };
    auto& button = cell.AddComponent<OpenTechHintCellButton>();
    button.Background = image("Background");
    button.BackgroundSelected = image("Selected");
    button.BackgroundNumberSelected = image("Number");
    button.BackgroundNumberMask = image("Mask");
    cell.SetActive(true);
    EXPECT_TRUE(button.Background->GetGameObject().ActiveSelf()) << "enabled unselected";
    EXPECT_FALSE(button.BackgroundSelected->GetGameObject().ActiveSelf());

    button.PlaySelectionAnim(true);
    Frames(1);
    // The backgrounds are switched through their objects' active state, the number images through
    // their own Enabled flag.
    EXPECT_FALSE(button.Background->GetGameObject().ActiveSelf());
    EXPECT_TRUE(button.BackgroundSelected->GetGameObject().ActiveSelf());
    EXPECT_FALSE(button.BackgroundNumberSelected->Enabled());
    EXPECT_TRUE(button.BackgroundNumberMask->Enabled());

    // A cell that lays out its number itself keeps it as it set it.
    button.NeedAdditionalSetup = true;
    // Set against what the selection has just given it, so a frame that still drove the mask would
    // turn it on again.
    button.BackgroundNumberMask->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(button.BackgroundNumberMask->Enabled());
}

TEST_F(TechnologyHintsTest, TheTechHintFillsItsTextsAndItsHostCallsBackAfterTheFrame) {
    engine::GameObject& hintObject = engine::GameObject::Create("Hint");
    auto& hint = hintObject.AddComponent<TechnologiesHint>();
    hint._title = &engine::GameObject::Create("Title", &hintObject).AddComponent<engine::Text>();
    hint._progressBarImage = &engine::GameObject::Create("Bar", &hintObject).AddComponent<engine::Image>();
    hint.Init("Bronze", "Stronger tools", "");
    hint.SetProgressBarValue(0.25f);
    EXPECT_EQ(hint._title->GetText(), "Bronze");
    EXPECT_EQ(hint._progressBarImage->FillAmount(), 0.25f);
    hint.OnBuyBtnClick();
    EXPECT_TRUE(Logged("TechnologiesHint.OnBuyBtnClick does not implemented"));

    auto& host = hintObject.AddComponent<TechnologiesHintSequenceBehavour>();
    int done = 0;
    host.Play(true, nullptr, [&] { ++done; });
    // The callback must not run inside Play itself; one frame later it has run exactly once.
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

}  // namespace
