// The overlay and the finders on the shipped main screen.

#include "tests/tutorial/LiveScreenFixture.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/panel/HintPanelController.h"
#include "screens/quests/QuestRows.h"
#include "screens/quests/QuestsWindow.h"
#include "screens/shop/ShopWindow.h"
#include "tutorial/TutorialHighlights.h"
#include "tutorial/TutorialScene.h"
#include "ui/hints/HintSequenceBehavour.h"

namespace tutorial_test {

// Points at whatever the test puts here.
engine::Handle<engine::RectTransform> fixedTarget;
// Optional: it is ignored while fixedTarget is empty.
engine::Handle<engine::RectTransform> fixedSecond;
// Lets a test choose the highlighted rects directly, with no real screen element behind them. An
// empty fixedTarget gives nullopt, meaning nothing was found. Otherwise the list holds one rect,
// or two when fixedSecond is set as well.
class FixedTargetHighlight final : public HighlightBase {
public:
    std::optional<Rects> Get() override {
        if (!fixedTarget) return std::nullopt;
        Rects rects{fixedTarget};
        if (fixedSecond) rects.push_back(fixedSecond);
        return rects;
    }
};
// Registration lets a step name this finder as text in HighlightType. It also adds one to the
// count of finder names checked further down.
REFLECT_REGISTER_CLASS(HighlightBase, FixedTargetHighlight);

namespace {

// Checks the numbers the overlay hands to its material and its blockers, using targets of known
// size placed as fractions of the screen.
class OverlayTest : public LiveScreenTest {
protected:
    void TearDown() override {
        // The handles are globals and outlive the test, so a leftover second rect would give the
        // next test an extra cut-out.
        fixedTarget = {};
        fixedSecond = {};
        LiveScreenTest::TearDown();
    }
    // An element whose normalised rect, read with pivot (0, 0), is (x, y, w, h).
    engine::RectTransform& Target(float x, float y, float w, float h) {
        engine::GameObject& object = engine::GameObject::Create("Target", root);
        auto& rect = object.AddComponent<engine::RectTransform>();
        const float W = static_cast<float>(engine::Screen::Width()), H = static_cast<float>(engine::Screen::Height());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({w * W, h * H});
        // The position is that of the rect's centre, so the area on screen is shifted from (x, y).
        // Target(0.25, 0.5, 0.125, 0.25) is centred at (0.375, 0.5) and covers 0.3125 to 0.4375
        // across and 0.375 to 0.625 upwards.
        rect.SetPosition({(x + w) * W, y * H, 0});
        return rect;
    }
    // Reads a cut-out as the material receives it. x and y are 0.5 minus the target's centre, z
    // and w are 1 / (1.75 * size), so a larger hole has smaller z and w. _PosMod is the first
    // cut-out, _PosMod2 the second.
    static engine::Vector4 Cutout(TutorialOverlay& overlay, const char* name = "_PosMod") {
        return overlay._background->GetMaterial()->GetVector(name);
    }
    static void ExpectNear(engine::Vector4 got, engine::Vector4 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4);
        EXPECT_NEAR(got.y, want.y, 1e-4);
        EXPECT_NEAR(got.z, want.z, 1e-4);
        EXPECT_NEAR(got.w, want.w, 1e-4);
    }
};

TEST_F(OverlayTest, TheCutOutAndTheBlockersFollowTheTargetsNormalisedRect) {
    fixedTarget = engine::Handle<engine::RectTransform>(&Target(0.25f, 0.5f, 0.125f, 0.25f));
    auto step = Step("FixedTargetHighlight");
    // Step() asks for a top arrow; "None" is what keeps the arrow object inactive in the check
    // below.
    step->Arrow = "None";
    TutorialOverlay& overlay = ShowStep(step);
    // The centre (0.375, 0.5) gives offsets 0.5 - 0.375 = 0.125 and 0. The size gives 1 / (0.125 *
    // 1.75) = 4.571429 and 1 / (0.25 * 1.75) = 2.285714.
    ExpectNear(Cutout(overlay), {0.125f, 0, 4.571429f, 2.285714f});
    ExpectNear(Cutout(overlay, "_PosMod2"), TutorialOverlay::NoSecondHighlight);
    // The four blockers end exactly at the target's edges, without the 1.75 margin of the cut-out.
    // The hole that lets taps through is therefore smaller than the visible one.
    EXPECT_NEAR(overlay._rightCollider->AnchorMin().x, 0.4375f, 1e-5);
    EXPECT_NEAR(overlay._leftCollider->AnchorMax().x, 0.3125f, 1e-5);
    EXPECT_NEAR(overlay._topCollider->AnchorMin().y, 0.625f, 1e-5);
    EXPECT_NEAR(overlay._bottomCollider->AnchorMax().y, 0.375f, 1e-5);
    // With a hole present the background must let taps pass, and the colliders around the hole do
    // the blocking.
    EXPECT_FALSE(overlay._background->RaycastTarget());
    EXPECT_FALSE(overlay._arrow->GetGameObject().ActiveSelf());
    // Size factors widen the cut-out, not the hole.
    step->HighlightSizeX = 2;
    // The step was changed in place after it was shown, so this also proves that the overlay reads
    // it again on a later frame.
    Frame();
    // z is an inverse width, so half the value means a cut-out twice as wide.
    EXPECT_NEAR(Cutout(overlay).z, 4.571429f / 2, 1e-4);
    EXPECT_NEAR(overlay._rightCollider->AnchorMin().x, 0.4375f, 1e-5);
}

// Sends real taps through the overlay, so it covers the blockers and the hole together with the
// tab buttons beneath them.
TEST_F(OverlayTest, TapsInsideTheHoleReachTheButtonAndTapsOutsideReachNothing) {
    auto step = Step("HighlightTab", "!Buildings_tab");
    TutorialOverlay& overlay = ShowStep(step);
    EXPECT_TRUE(overlay._arrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(overlay._infoPopup->MainText()->GetText(), "Okay");
    // Beside the hole: the jobs tab stays unselected, the window stays.
    Tap(Tab("!Jobs_tab").GetGameObject());
    Frames(2);
    EXPECT_EQ(host->CurrentWindow(), "QuestsWindow");
    Tap(Tab("!Buildings_tab").GetGameObject());
    Frames(2);
    EXPECT_EQ(host->CurrentWindow(), "BuildingsWindow");
    // The arrow points down at the tab from above it.
    const engine::Rect tab = engine::RectTransform::Of(Tab("!Buildings_tab").GetGameObject())->WorldRect();
    const engine::Vector3 arrow = engine::RectTransform::Of(overlay._arrow->GetGameObject())->Position();
    EXPECT_NEAR(arrow.x, tab.Center().x, 1);
    EXPECT_GT(arrow.y, tab.YMax());
    EXPECT_EQ(engine::RectTransform::Of(overlay._arrow->GetGameObject())->LocalEulerAngles().z, 270);
}

TEST_F(OverlayTest, TwoRectsGiveTwoCutOutsAndAKeptRectBecomesTheNextStepsSecond) {
    fixedTarget = engine::Handle<engine::RectTransform>(&Target(0.25f, 0.5f, 0.125f, 0.25f));
    fixedSecond = engine::Handle<engine::RectTransform>(&Target(0.5f, 0.25f, 0.25f, 0.125f));
    TutorialOverlay& both = ShowStep(Step("FixedTargetHighlight"));
    // The second target is centred at (0.75, 0.25), hence the offsets 0.5 - 0.75 = -0.25 and 0.5 -
    // 0.25 = 0.25.
    ExpectNear(Cutout(both, "_PosMod2"), {0.5f - 0.75f, 0.25f, 1 / (0.25f * 1.75f), 1 / (0.125f * 1.75f)});

    // From here the finder returns a single rect, so any second cut-out can only come from the
    // kept one.
    fixedSecond = {};
    auto kept = Step("FixedTargetHighlight");
    kept->StepNumber = 3;
    kept->KeepHighlightRect = true;
    // Copied as a value, because the next ShowStep may replace the overlay it was read from.
    const engine::Vector4 third = Cutout(ShowStep(kept));
    auto next = Step("");  // the default highlight still shows the kept hole
    next->StepNumber = 4;
    ExpectNear(Cutout(ShowStep(next), "_PosMod2"), third);
    // Step 4 did not ask to keep its rect, so the one kept by step 3 must be gone by step 5.
    auto later = Step("FixedTargetHighlight");
    later->StepNumber = 5;
    ExpectNear(Cutout(ShowStep(later), "_PosMod2"), TutorialOverlay::NoSecondHighlight);
}

// Uses a registered row instead of a loose step, because ending a step has to go through Tutorial
// and apply its effect.
TEST_F(OverlayTest, NothingFoundDimsTheWholeScreenAndAStepThatNeedsATapIsEndedAfterAFewSeconds) {
    lists_test::ListTest::AddEffect("live_done", "!building_tutorial", 1);
    auto row = AddStep("live", 1, "ClickModificationAction", "house", "", "", "live_done");
    row->HighlightType = "HighlightModification";
    row->HIghlightData = "no_such_row";
    row->LocId = "Okay_loc";
    // Init comes after the effect and the row are added, and the stage check then makes the row
    // active. The ASSERT confirms this before the overlay is shown.
    Tutorial::Instance().Init();
    Tutorial::Instance().CheckTutorialStage();
    ASSERT_EQ(Tutorial::Instance().ActiveRow(), row);
    TutorialOverlay& overlay = ShowStep(row);
    // With no target there is no hole, so the background itself takes the taps. The tap on the
    // buildings tab below, which would otherwise change the window, has no result.
    EXPECT_TRUE(overlay._background->RaycastTarget());
    ExpectNear(Cutout(overlay), TutorialOverlay::NoHighlight);
    Tap(Tab("!Buildings_tab").GetGameObject());
    EXPECT_EQ(host->CurrentWindow(), "QuestsWindow");
    // Checks both sides of the limit: half a second before it the step is still active, and one
    // more second puts the clock half a second past it.
    clock.Advance(TutorialOverlay::UnreachableSeconds - 0.5);
    Frame();
    EXPECT_EQ(Tutorial::Instance().ActiveRow(), row);
    clock.Advance(1);
    Frame();
    EXPECT_EQ(Tutorial::Instance().ActiveRow(), nullptr);
    // Giving up still counts as finishing: the live_done effect has added its one item, so the
    // player is not left stuck at this stage.
    EXPECT_EQ(InventoryBridge::Instance().GetCountOf("!building_tutorial"), 1);
    EXPECT_TRUE(Logged("nothing to point at"));
}

// Covers steps without a highlight, then the replacing and the delayed hiding of overlays.
TEST_F(OverlayTest, APlainMessageStepShowsTheSkipLabelAndAnEmptyTextShowsNoPanel) {
    auto skip = Step("");
    skip->SimpleSkip = true;
    // Step() fills in a text by default; clearing it is what keeps the info panel inactive.
    skip->LocId = "";
    TutorialOverlay& overlay = ShowStep(skip);
    EXPECT_TRUE(overlay._skipLabel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(overlay._background->RaycastTarget());
    EXPECT_FALSE(overlay._infoPopup->GetGameObject().ActiveSelf());
    // One overlay at a time; the hide waits four frames. The first may be gone already: ask its handle.
    engine::Handle<TutorialOverlay> first(&overlay);
    TutorialOverlay& second = ShowStep(Step(""));
    // Three outcomes are accepted: the first overlay is already destroyed, the same object was
    // used again, or it is waiting to be destroyed.
    EXPECT_TRUE(!first || first.Get() == &second || first->GetGameObject().IsDestroyPending());
    overlays->HideOverlay();
    // After three frames the overlay must still be active and after five it must not be, which
    // brackets the four-frame delay.
    Frames(3);
    EXPECT_TRUE(second.GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
}

TEST_F(OverlayTest, AMissingTemplateIsLoggedAndShowsNothing) {
    // An unknown name gives null and a log entry with the full template path, so callers have to
    // check the result.
    EXPECT_EQ(overlays->ShowOverlay("NoSuchOverlay"), nullptr);
    EXPECT_TRUE(Logged("Can't find overlay of GUI/Overlays/NoSuchOverlay"));
}

// Runs finders by name against real windows, without showing an overlay.
class HighlightsTest : public LiveScreenTest {
protected:
    // Hides the fixture's Find by path. Each call makes a new finder, so no result is remembered
    // from an earlier call. An unknown name fails the test and then reads as nullopt.
    static std::optional<HighlightBase::Rects> Find(const std::string& finder, const std::string& data = "") {
        auto made = HighlightBase::Make(finder, data);
        EXPECT_NE(made, nullptr) << finder;
        return made ? made->Get() : std::nullopt;
    }
    // Folds every kind of "nothing" into null: nullopt, an empty list and an empty first handle.
    // Tests that care about the difference compare the result of Find itself.
    static engine::GameObject* Object(const std::optional<HighlightBase::Rects>& rects) {
        return rects && !rects->empty() && rects->front() ? &rects->front()->GetGameObject() : nullptr;
    }
};

// Walks through the home window, the buildings window and the popup layer in turn. The order
// matters, since several finders must first return nothing and then succeed once the element has
// appeared.
TEST_F(HighlightsTest, EachFinderFindsItsElementOnTheLiveScreenOrNothing) {
    EXPECT_EQ(Object(Find("HighlightTab", "!Buildings_tab")), &Tab("!Buildings_tab").GetGameObject());
    EXPECT_EQ(Find("HighlightTab", "!Nothing_tab"), std::nullopt);
    // The home window: the first quest's icon once the old man talks, then its claim button once opened.
    Intro_OldMan::OldManStartTalking().Invoke();
    Frames(2);
    engine::GameObject* quest = Object(Find("HighlightQuest"));
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest, &root->GetComponentInChildren<QuestLeftSide>()->iconImage->GetGameObject());
    EXPECT_EQ(Find("HighlightClaimButton"), std::nullopt);
    // Opening the quest is what brings up its claim button; just before this the finder returned
    // nullopt.
    root->GetComponentInChildren<QuestSetter>()->Tapped();
    Frames(2);
    engine::GameObject* claim = Object(Find("HighlightClaimButton"));
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->Name(), "Claim");

    // The buildings window: the house's cell, then its panel's buy button.
    host->ShowWindow("BuildingsWindow");
    Frames(3);
    EXPECT_EQ(Find("HighlightModification", "no_such_row"), std::nullopt);
    EXPECT_EQ(Find("HighlightSelectedBuyButton"), std::nullopt);
    engine::GameObject* cell = Object(Find("HighlightModification", "house"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Name(), "house");
    // The buy button belongs to the panel of the selected cell, so its finder has nothing to
    // return until this tap. The frames after it give the panel time to open.
    Tap(*cell);
    Frames(30);
    engine::GameObject* buy = Object(Find("HighlightSelectedBuyButton"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->Name(), "Buy");
    EXPECT_NE(Object(Find("HighlightSelectedBuyRule")), nullptr);
    EXPECT_EQ(Object(Find("HighlightProduction")), Object(Find("HighlightSelectedProduction")));
    EXPECT_NE(Object(Find("HighlightModificationRow")), nullptr);

    // The popup layer.
    EXPECT_EQ(Find("HighlightPopup"), std::nullopt);
    // Without a popup this finder returns one empty handle instead of nullopt, so the checks look
    // at the size and at the handle separately.
    auto noText = Find("HighlightPopupText");
    ASSERT_TRUE(noText);
    ASSERT_EQ(noText->size(), 1u);
    EXPECT_FALSE(noText->front());
    popups->Show(PopupsController::Type::InfoPopup, InfoPopup::Data{"Title", "Text"});
    Frames(2);
    EXPECT_NE(Object(Find("HighlightPopup")), nullptr);
    engine::GameObject* text = Object(Find("HighlightPopupText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(engine::RectTransform::Of(*text)->Pivot(), engine::Vector2(0.5f, 0.87f));
    // An empty list is a different answer from nullopt: there is a result, but it holds no rect.
    EXPECT_EQ(Find("HighlightRewardResource", "wood"), HighlightBase::Rects{});

    // The unknown one is no finder.
    EXPECT_EQ(HighlightBase::Make("NoSuchFinder", ""), nullptr);
    EXPECT_EQ(HighlightBase::Names().size(), 22u);  // the 21 and this file's own
}

// Every tab open: the bar is wider than the screen.
TEST_F(HighlightsTest, ATabScrolledOutOfTheBarIsBroughtBackIntoViewBeforeItIsPointedAt) {
    // Together with the four tabs from SetUp this makes fourteen.
    for (const char* tab : {"!Facilities_tab", "!Technologies_tab", "!Crafting_tab", "!Military_tab", "!Market_tab",
                            "!Dock_tab", "!Leaders_tab", "!Casino_tab", "!Heirloom_tab", "!Legacy_tab"})
        InventoryBridge::Instance().AddToInventory(tab, 1, nullptr);
    panel->UpdateActiveTabs();
    Frames(2);
    auto* scroll = Tab("!Quests_tab").GetGameObject().GetComponentInParent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const engine::Rect view = engine::RectTransform::Of(scroll->GetGameObject())->WorldRect();
    // Both edges must lie within the visible bar, with one unit of slack for rounding. A tab that
    // is only partly visible does not count.
    auto inView = [&](const char* id) {
        const engine::Rect at = engine::RectTransform::Of(Tab(id).GetGameObject())->WorldRect();
        return at.XMin() >= view.XMin() - 1 && at.XMax() <= view.XMax() + 1;
    };
    // The first two tabs start out of view, Quests with the bar scrolled to its right end and
    // Store with it at the left end. Crafting is already visible at the left end and is the
    // control case.
    for (const char* id : {"!Quests_tab", "!Store_tab", "!Crafting_tab"}) {
        // From the far end away from it.
        scroll->SetHorizontalNormalizedPosition(std::string(id) == "!Quests_tab" ? 1.0f : 0.0f);
        // Applies the new scroll position at once; otherwise the rects measured next could still
        // be the old ones.
        engine::Canvas::ForceUpdateCanvases();
        const bool shown = std::string(id) == "!Crafting_tab";
        // Checks the starting situation, since a tab already in view would prove nothing about
        // scrolling.
        ASSERT_EQ(shown, inView(id)) << id;
        const float before = scroll->HorizontalNormalizedPosition();
        EXPECT_EQ(Object(Find("HighlightTab", id)), &Tab(id).GetGameObject());
        EXPECT_TRUE(inView(id)) << id;
        if (shown) EXPECT_EQ(scroll->HorizontalNormalizedPosition(), before) << "a tab in view moves nothing";
        // The scroll must also last: later frames of layout or scroll movement must not carry the
        // tab out again.
        Frames(2);
        EXPECT_TRUE(inView(id)) << id << " drifted away";
    }
}

// Visits the military window and then the shop, and checks that finders return nothing where their
// element is not showing.
TEST_F(HighlightsTest, TheExpeditionStartTheBattleButtonAndTheShopsBoostsAreFoundOnlyWhereTheyShow) {
    // The home window holds none of them.
    EXPECT_EQ(Find("HighlightExpeditionStart"), std::nullopt);
    EXPECT_EQ(Find("PopupOkButtonHighlight"), std::nullopt);

    host->ShowWindow("MilitaryWindow");
    Frames(3);
    auto* expedition = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(expedition, nullptr);
    ASSERT_NE(expedition->StartButton(), nullptr);
    EXPECT_EQ(Object(Find("HighlightExpeditionStart")), expedition->StartButton());

    // A plain info popup is no battle.
    popups->Show(PopupsController::Type::InfoPopup, InfoPopup::Data{"Title", "Text"});
    Frames(2);
    EXPECT_EQ(Find("PopupOkButtonHighlight"), std::nullopt);
    // Shown after the plain popup had its turn, so the change from nothing to a button is due to
    // the popup's type.
    popups->Show(PopupsController::Type::BattleInfoPopup, InfoPopup::Data{"Battle", "Text"});
    Frames(2);
    auto* battle = root->GetComponentInChildren<BattleInfoPopup>(false);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Object(Find("PopupOkButtonHighlight")), &battle->yesButton->GetGameObject());

    // The shop: the item of the row named, not merely the first one.
    host->ShowWindow("ShopWindow");
    Frames(3);
    // The same finder succeeded in the military window, so this shows that it stops finding the
    // button once another window is open.
    EXPECT_EQ(Find("HighlightExpeditionStart"), std::nullopt);
    std::vector<ShopBoostsTabItem*> items;
    // Entries without a modification have no id to search by, and objects waiting for destruction
    // can still turn up in the search, so both are left out.
    for (auto* item : root->GetComponentsInChildren<ShopBoostsTabItem>(false))
        if (item->GetModification() && !item->GetGameObject().IsDestroyPending()) items.push_back(item);
    // Also guards back() below, which needs a list that is not empty.
    ASSERT_GE(items.size(), 2u) << "the boosts tab lists too few rows to tell them apart";
    ShopBoostsTabItem* last = items.back();
    const std::string id = last->GetModification()->Id;
    EXPECT_EQ(Object(Find("ProductionBoostHighlight", id)), &last->GetGameObject());
    EXPECT_EQ(Object(Find("ProductionBuyButtonHighlight", id)), &last->BuyButton->GetGameObject());
    // An unknown row: the item is asked for again, the button gives up for the step.
    EXPECT_EQ(Find("ProductionBoostHighlight", "no_such_boost"), std::nullopt);
    EXPECT_EQ(Find("ProductionBuyButtonHighlight", "no_such_boost"), HighlightBase::Rects{});
}

}  // namespace
}  // namespace tutorial_test
