/*
 * Opens, counts, pays through and closes popups on the main screen that the shared fixture builds.
 * Tests show popups through the controller, act on them with Escape, button presses or window
 * changes, then read the open count, the current window and the number of click sounds. Closing is
 * counted at once, but a closed popup's object goes away in a later frame. For that reason tests
 * keep an engine handle and run a frame before asking whether a popup is alive.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "framework/signals/ViewSignals.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/popups/LoadingImagePopup.h"
#include "ui/popups/PromptPopup.h"

using namespace ui_test;

namespace {

class PopupsTest : public MainScreenTest {};

// Popup layers are found by name under the screen root, so a popup's parent can be compared by
// address.
engine::GameObject* Layer(engine::GameObject& root, const char* name) { return root.FindChild(name); }

}  // namespace

// Every type opens from its own template, under the layer its kind asks for. The
// cheat popup's class is a developer tool above this library; its own test opens it.
TEST_F(PopupsTest, EveryTypeOpensFromItsTemplateUnderItsLayer) {
    // Nothing is closed inside the loop, so this must equal the controller's own count at the end.
    int opened = 0;
    // The cast below needs enum values that run without gaps from zero to TypeCount - 1.
    for (int value = 0; value < PopupsController::TypeCount; ++value) {
        const auto type = static_cast<PopupsController::Type>(value);
        if (type == PopupsController::Type::CheatPopup) continue;
        ++opened;
        SCOPED_TRACE(PopupsController::TypeName(type));
        // The payload is a real std::string because the any_cast below matches the exact stored
        // type; a bare literal would be stored as a const char pointer and the cast would throw.
        BasePopup* popup = popups->Show(type, std::string("data"));
        ASSERT_NE(popup, nullptr);
        const char* layer = PopupsController::IsFullScreenPopup(type) ? "FullScreenPopups" : "Popups";
        EXPECT_EQ(popup->GetGameObject().Parent(), Layer(*root, layer));
        EXPECT_EQ(std::any_cast<std::string>(popup->additionallyData), "data");
    }
    // The loop picks the expected layer with this same function, so it would accept a wrong answer
    // from it. These two lines pin the answer for two types.
    EXPECT_TRUE(PopupsController::IsFullScreenPopup(PopupsController::Type::SettingsPopup));
    EXPECT_TRUE(PopupsController::IsFullScreenPopup(PopupsController::Type::AgeAdvancementPopup));
    EXPECT_EQ(popups->OpenPopupCount(), opened);
}

TEST_F(PopupsTest, AnUnknownNameOrAMissingTemplateOpensNothingAndCountsNothing) {
    EXPECT_EQ(popups->Show("NoSuchPopup"), nullptr);
    EXPECT_TRUE(Logged("no popup type named NoSuchPopup"));
    EXPECT_FALSE(popups->SomePopupOpened());
    // A known name through the same overload does open, so the null above comes from the name
    // itself.
    EXPECT_NE(popups->Show("SettingsPopup"), nullptr);
}

// One flag for all popups would read "none open" while one still shows.
TEST_F(PopupsTest, OpenPopupsAreCountedUntilTheLastOneCloses) {
    // Two popups of the same type can be open together, each with its own instance and its own
    // place in the count.
    InfoPopup* first = ShowInfo();
    InfoPopup* second = ShowInfo();
    Frame();
    // No frame runs between closing and counting: the count goes 2, 1, 0 inside the Close calls
    // themselves.
    first->Close();
    EXPECT_TRUE(popups->SomePopupOpened());
    EXPECT_EQ(popups->OpenPopupCount(), 1);
    second->Close();
    EXPECT_FALSE(popups->SomePopupOpened());
    // The casino marks its games itself.
    popups->SetSomePopupOpened(true);
    // With the count at zero, the flag alone makes the answer true.
    EXPECT_TRUE(popups->SomePopupOpened());
}

// One Escape closes the popups that allow it, and in that frame the host
// neither goes back to the quests nor quits; the next Escapes do, one each.
TEST_F(PopupsTest, OneEscapeClosesThePopupsThatAllowItAndNothingElseThatFrame) {
    // Starts away from the quests, so a stray step back would show as a changed window.
    host->ShowWindow("BuildingsWindow");
    InfoPopup* a = ShowInfo();
    InfoPopup* stays = ShowInfo();
    InfoPopup* c = ShowInfo();
    stays->AllowClosing = false;
    // Taken before the popups close, since the raw pointers cannot be used once the objects are
    // gone.
    engine::Handle<InfoPopup> ha(a), hc(c);
    Frame();

    Escape();
    // One click sound for each popup that closed; the one that refused adds none.
    EXPECT_EQ(sound.plays, 2);
    EXPECT_EQ(popups->OpenPopupCount(), 1);
    EXPECT_EQ(host->CurrentWindow(), "BuildingsWindow");
    Frame();
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_FALSE(hc.IsAlive());

    // While the refusing popup shows, Escape moves nothing.
    Escape();
    EXPECT_EQ(host->CurrentWindow(), "BuildingsWindow");
    stays->AllowClosing = true;
    Escape();
    EXPECT_FALSE(popups->SomePopupOpened());
    EXPECT_EQ(host->CurrentWindow(), "BuildingsWindow") << "the Escape that closed the last popup moved the host";

    // No popup is left, so this key reaches the host and goes back to the quests; the one after it
    // asks to quit.
    Escape();
    EXPECT_EQ(host->CurrentWindow(), "QuestsWindow");
    EXPECT_FALSE(engine::Application::QuitRequested());
    Escape();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(PopupsTest, EscapeLeavesAPromptOrBuyPopupOpen) {
    // This popup refuses Escape without the test touching AllowClosing. The extra frame after the
    // key gives a pending destruction time to happen, so being alive below means it was not
    // closed.
    engine::Handle<BasePopup> prompt(popups->Show(PopupsController::Type::PromptOrBuyPopup));
    Frame();
    Escape();
    Frame();
    EXPECT_TRUE(prompt.IsAlive());
    EXPECT_TRUE(popups->SomePopupOpened());
}

// A window change closes each popup through Close, newest first and without
// the click sound, so what a popup releases on closing is released.
TEST_F(PopupsTest, AWindowChangeClosesPopupsThroughCloseAndKeepsOneThatRefuses) {
    host->ShowWindow("QuestsWindow");
    std::vector<std::string> closedOrder;
    InfoPopup* older = ShowInfo();
    InfoPopup* newer = ShowInfo();
    InfoPopup* refusing = ShowInfo();
    // Only the two that may close record themselves, so the vector shows both the order and that
    // nothing closed twice.
    older->AddClosed([&] { closedOrder.push_back("older"); });
    newer->AddClosed([&] { closedOrder.push_back("newer"); });
    refusing->AllowClosing = false;
    Frame();

    host->ShowWindow("QuestsWindow");
    EXPECT_TRUE(closedOrder.empty()) << "showing the current window is no change";

    host->ShowWindow("JobsWindow");
    // Checked without running a frame: the closing happens inside ShowWindow, before it returns.
    EXPECT_EQ(closedOrder, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(sound.plays, 0);
    EXPECT_EQ(host->CurrentWindow(), "JobsWindow");
    EXPECT_EQ(popups->OpenPopupCount(), 1);
    Frame();
    // The survivor is still in its layer a frame later, so it was neither destroyed nor moved.
    EXPECT_EQ(refusing->GetGameObject().Parent(), root->FindChild("Popups"));
}

// Buying pays at exactly enough and once per popup; one short pays nothing.
TEST_F(PopupsTest, PaymentsAtExactlyEnoughAndOneShort) {
    struct Case {
        float diamonds;
        bool pays;
    };
    // The popup's default price is 20. The first case goes from 20 to 0 and pays; the second stays
    // at 19.
    for (const Case& c : {Case{20, true}, Case{19, false}}) {
        SCOPED_TRACE(c.diamonds);
        SetCount("diamond", c.diamonds);
        auto* popup = dynamic_cast<PromptOrBuyPopup*>(popups->Show(PopupsController::Type::PromptOrBuyPopup));
        ASSERT_NE(popup, nullptr);
        int bought = 0;
        popup->BuyForDiamonds = [&] { ++bought; };
        engine::Handle<PromptOrBuyPopup> handle(popup);
        Frame();
        // Read after a frame, because the popup refreshes the button's availability as frames run.
        EXPECT_EQ(popup->_isButtonAvailable, c.pays);
        // Two clicks in one frame.
        popup->_buyButton->Press();
        popup->_buyButton->Press();
        // The popup object still exists for the second press, so it must remember that it has
        // already been paid.
        EXPECT_EQ(bought, c.pays ? 1 : 0);
        EXPECT_FLOAT_EQ(Count("diamond"), c.pays ? 0.0f : c.diamonds);
        Frame();
        EXPECT_EQ(handle.IsAlive(), !c.pays);
        // The unpaid popup stays open, so it is closed here before the next case starts.
        if (PromptOrBuyPopup* open = handle.Get()) open->Close();
        Frame();
    }
    // The price here is 1. Both cases end with 0 diamonds, by paying 1 or by having none, so the
    // callback count is what tells them apart.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.diamonds);
        SetCount("diamond", c.diamonds);
        auto* popup = dynamic_cast<SpeedUpTradePopup*>(popups->Show(PopupsController::Type::SpeedUpTradePopup));
        ASSERT_NE(popup, nullptr);
        popup->Setup("Finish now?");
        int sped = 0;
        popup->SpeedByDiamond = [&] { ++sped; };
        engine::Handle<SpeedUpTradePopup> handle(popup);
        popup->OnYesClicked();
        popup->OnYesClicked();
        EXPECT_EQ(sped, c.pays ? 1 : 0);
        EXPECT_FLOAT_EQ(Count("diamond"), 0.0f);
        EXPECT_EQ(popup->_diamondPrice->GetText(), "1");
        Frame();
        EXPECT_EQ(handle.IsAlive(), !c.pays);
    }
}

// The price a caller sets is the price paid; the buy button tracks it.
TEST_F(PopupsTest, APromptOrBuyPriceSetByTheCallerIsWhatIsPaid) {
    SetCount("diamond", 30);
    auto* popup = dynamic_cast<PromptOrBuyPopup*>(popups->Show(PopupsController::Type::PromptOrBuyPopup));
    // The label drops the fraction and shows 25, but the price stays 25.7: a balance of 30 covers
    // it and 25 does not.
    popup->SetBuyViewData("Skip the wait", 25.7f);
    EXPECT_EQ(popup->_price->GetText(), "25");
    Frame();
    EXPECT_TRUE(popup->_isButtonAvailable);
    SetCount("diamond", 25);
    Frame();
    EXPECT_FALSE(popup->_isButtonAvailable);
    // Calls the handler directly, past the unavailable button, to show that the handler checks the
    // balance as well.
    popup->OnBuyBtnClick();
    EXPECT_FLOAT_EQ(Count("diamond"), 25);
}

TEST_F(PopupsTest, PromptAnswersOnceAndClosesOnlyWithAHandler) {
    auto* prompt = dynamic_cast<PromptPopup*>(popups->Show(PopupsController::Type::PromptPopup));
    engine::Handle<PromptPopup> handle(prompt);
    // Clicked is not set yet, so this answer must neither close the prompt nor use it up.
    prompt->OnYesClick();
    Frame();
    ASSERT_TRUE(handle.IsAlive()) << "no handler: the buttons do nothing";
    std::vector<bool> answers;
    prompt->Clicked = [&](bool yes) { answers.push_back(yes); };
    prompt->_noButton->Press();
    // The second press comes in the same frame, while the prompt object still exists; the first
    // answer, false, has to stand alone.
    prompt->_yesButton->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
    Frame();
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(PopupsTest, LoadingPopupTimesOutButStaysUntilItsSignal) {
    auto& bus = container.Resolve<engine::di::SignalBus>();
    bus.Fire(Signals::ViewSignals::RemoveLoadingPopup{});  // none open: nothing happens

    auto* loading = dynamic_cast<LoadingImagePopup*>(popups->Show(PopupsController::Type::LoadingImagePopup));
    ASSERT_NE(loading, nullptr);
    engine::Handle<LoadingImagePopup> handle(loading);
    Frame();
    EXPECT_TRUE(loading->Spinning());
    EXPECT_TRUE(loading->_blockImage->Enabled());
    // One frame is now one second: still spinning after 19 more frames, stopped after 21.
    clock.SetFrameStep(1.0);
    Frames(19);
    EXPECT_TRUE(loading->Spinning());
    Frames(2);
    EXPECT_FALSE(loading->Spinning());
    EXPECT_FALSE(loading->_blockImage->Enabled()) << "taps reach the screen again";
    EXPECT_TRUE(handle.IsAlive());

    // The timeout did not close the popup, so it must still be listening for this signal.
    bus.Fire(Signals::ViewSignals::RemoveLoadingPopup{});
    Frame();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(popups->SomePopupOpened());
}
