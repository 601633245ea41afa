// The heirloom window on the shipped main screen and kingdom: its packs and
// detail area, the slots and their panel, the worn bonuses, and the reward popup.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/heirlooms/HeirloomGameRules.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "economy/heirlooms/HeirloomViewFactory.h"
#include "framework/session/ISessionEvents.h"
#include "framework/signals/HeirloomSignals.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "screens/ScreenClasses.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Event source handed to the upgrade and sell rules. GameProgress returns a real event carrying
// its text; the other calls return null, as these tests have no use for them.
class NoEvents final : public Session::ISessionEvents {
public:
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& text) override {
        return std::make_shared<Network::Events::GameProgressEvent>(text);
    }
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string&) override { return nullptr; }
};

// Builds one part of an heirloom's name. The name doubles as the id and the rarity is fixed at 1,
// so tests vary just type, power, value, colour and bonus.
Models::HeirloomEffect Part(const std::string& name, Data::HeirloomType type, float power, float value,
                            const std::string& colour = "#FFFFFF", const std::string& bonus = "") {
    Models::HeirloomEffect part;
    part.Id = name;
    part.Name = name;
    part.Type = type;
    part.Power = power;
    part.Value = value;
    part.Rarity = 1;
    part.ColorHex = colour;
    part.BonusID = bonus;
    return part;
}

class HeirloomScreenTest : public ui_test::MainScreenTest {
protected:
    // These bindings have to exist before SetUp resolves the repository and the slot service.
    // AsSingle makes each one shared, so a model added by a test is the one the screens see.
    void BindMore() override {
        KeepScreenClassesLinked();
        container.Bind<HeirloomRepository>().AsSingle();
        container.Bind<HeirloomSlotService>().AsSingle();
        container.Bind<HeirloomViewFactory>().AsSingle();
        container.Bind<HeirloomRewardFactory>().AsSingle();
    }
    // Resolves the shared services first, starts the slot service, and then constructs and
    // initializes the three rules on them. The rules are plain members built by hand, so each
    // needs Construct before Initialize.
    void SetUp() override {
        MainScreenTest::SetUp();
        bus = &container.Resolve<engine::di::SignalBus>();
        repository = &container.Resolve<HeirloomRepository>();
        slots = &container.Resolve<HeirloomSlotService>();
        slots->InitiateSlotService();
        upgrade.Construct(*bus, *repository, events);
        upgrade.Initialize();
        sell.Construct(*bus, *repository, *slots, events);
        sell.Initialize();
        assign.Construct(*bus, *slots);
        assign.Initialize();
        // Owns the first slot and leaves the second unowned, which gives the slot tests one free
        // and one locked slot.
        SetCount("!heirloomslot1", 1);
    }
    // The rules hold on to the container's bus and services, so they are disposed before the base
    // fixture takes its own state down.
    void TearDown() override {
        upgrade.Dispose();
        sell.Dispose();
        assign.Dispose();
        MainScreenTest::TearDown();
    }

    // A "Gilded Sword of Dawn": the military bonus at 0.12 × 1.1 power.
    std::shared_ptr<Models::HeirloomModel> Add(const std::string& name = "Sword") {
        auto model = std::make_shared<Models::HeirloomModel>();
        model->AddEffect(Data::HeirloomType::Prefix, Part("Gilded", Data::HeirloomType::Prefix, 0.12f, 12));
        model->AddEffect(Data::HeirloomType::Name,
                         Part(name, Data::HeirloomType::Name, 1, 1, "#FFFFFF", "HeirloomMilitaryEffect"));
        model->AddEffect(Data::HeirloomType::Suffix, Part("of Dawn", Data::HeirloomType::Suffix, 1.1f, 1.3f, "#FFA07A"));
        repository->AddHeirloom(model);
        return model;
    }
    // Shows the window, gives it two frames to build its views, and stores its controller.
    // PackSizes() and View() read that controller, so a test has to call Open() before either of
    // them.
    HeirloomWindow& Open() {
        host->ShowWindow(HeirloomWindow::ClassName);
        Frames(2);
        auto* window = dynamic_cast<HeirloomWindow*>(host->GetCurrentWindow());
        EXPECT_NE(window, nullptr);
        controller = window->GetGameObject().GetComponent<HeirloomViewController>();
        return *window;
    }
    // Gives the number of heirlooms in each pack, in pack order. A collection of five reads {4,
    // 1}, and a list with no entries means that no pack is left.
    std::vector<int> PackSizes() const {
        std::vector<int> sizes;
        for (HeirloomPackCtrl* pack : controller->Packs()) sizes.push_back(pack->childCount());
        return sizes;
    }
    // Looks the view up by model id on each call, so a test gets the current view even after the
    // heirloom has moved between a pack and a slot.
    HeirloomView& View(const std::shared_ptr<Models::HeirloomModel>& model) {
        HeirloomView* view = controller->GetHeirloomView(model->Id);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Finds the pack by walking up from the view, which gives the pack it sits in now. An heirloom
    // worn in a slot has left its pack, so this is meant for views still in one.
    HeirloomPackCtrl& PackOf(HeirloomView& view) {
        return *view.GetGameObject().GetComponentInParent<HeirloomPackCtrl>(true);
    }
    HeirloomSlotHintPanel& SlotPanel(HeirloomWindow& window) { return *window._heirloomSlotHintPanel.Get(); }
    // Lets the open animation and the scroll correction finish.
    void Settle() { Frames(90); }

    NoEvents events;
    // These pointers borrow objects from the container and the open window; the fixture does not
    // own them. The controller stays null until Open() has run.
    engine::di::SignalBus* bus = nullptr;
    HeirloomRepository* repository = nullptr;
    HeirloomSlotService* slots = nullptr;
    HeirloomViewController* controller = nullptr;
    UpgradeHeirloomGameRule upgrade;
    SellHeirloomGameRule sell;
    AssignHeirloomGameRule assign;
};

TEST_F(HeirloomScreenTest, ViewsFillPacksOfFourWithTheirPartIconsAndTint) {
    std::vector<std::shared_ptr<Models::HeirloomModel>> models;
    // Even indexes are swords and odd ones shields, so models[0] must show the Sword sprite. Five
    // models fill one pack of four and start a second.
    for (int i = 0; i < 5; ++i) models.push_back(Add(i % 2 ? "Shield" : "Sword"));
    Open();
    EXPECT_EQ(PackSizes(), (std::vector<int>{4, 1}));
    HeirloomView& first = View(models[0]);
    ASSERT_TRUE(first._prefixIcon && first._prefixIcon->GetSprite() && first._nameIcon->GetSprite());
    EXPECT_EQ(first._nameIcon->GetSprite()->Name, "Sword");
    // The prefix is tinted by the suffix's colour.
    EXPECT_NEAR(first._prefixIcon->GetColor().r, 1.0f, 0.01f);
    // The suffix colour is #FFA07A, so green is 160 / 255, about 0.63. The prefix's own white
    // would give 1.0 here, which makes green the channel that proves where the tint comes from.
    EXPECT_NEAR(first._prefixIcon->GetColor().g, 0xA0 / 255.0f, 0.01f);

    // One more, added while the window shows, fills the short pack.
    Add();
    Frames(1);
    EXPECT_EQ(PackSizes(), (std::vector<int>{4, 2}));
}

TEST_F(HeirloomScreenTest, EmptyCollectionAndNoneWornShowTheirTexts) {
    HeirloomWindow& window = Open();
    Frames(1);
    // Two separate texts are checked: this one is for a collection with no heirlooms and goes
    // after the first is added. The one in the bonus panel depends on what is worn, so it stays up
    // although an heirloom now exists.
    EXPECT_TRUE(controller->_descriptionTextPanel->ActiveSelf());
    Add();
    Frames(1);
    EXPECT_FALSE(controller->_descriptionTextPanel->ActiveSelf());
    auto* bonuses = window.GetGameObject().GetComponentInChildren<HeirloomDescriptionPanel>(true);
    ASSERT_NE(bonuses, nullptr);
    EXPECT_TRUE(bonuses->_emptyDescriptionTextPanel->ActiveSelf());
}

TEST_F(HeirloomScreenTest, TappingHeirloomsOpensSwitchesAndClosesTheDetails) {
    std::vector<std::shared_ptr<Models::HeirloomModel>> models;
    // Six heirlooms make packs of 4 and 2, so models[0] and models[1] share the first pack while
    // models[5] is in the second.
    for (int i = 0; i < 6; ++i) models.push_back(Add());
    HeirloomWindow& window = Open();
    HeirloomView& a = View(models[0]);
    HeirloomView& b = View(models[1]);
    HeirloomView& other = View(models[5]);

    Tap(a.GetGameObject());
    Settle();
    EXPECT_EQ(window.CurrentHeirloomView(), models[0]->Id);
    EXPECT_TRUE(PackOf(a).HintOpen());
    EXPECT_TRUE(a.SelectorShown());
    HeirloomHintPanelController& hint = *PackOf(a).Hint();
    EXPECT_EQ(hint._namePanel->GetText(), "GILDED SWORD OF DAWN (lvl 1)");
    // The values of the three parts are multiplied: 12 × 1 × 1.3 = 15.6.
    EXPECT_EQ(hint._sellPriceText->GetText(), "15.6");
    // The powers multiply the same way, 0.12 × 1 × 1.1 = 0.132, shown as 13.20%. The next level is
    // 5% stronger: 13.2 × 1.05 = 13.86.
    EXPECT_EQ(hint._descriptionText->GetText(),
              "+13.20% Raises the army's attack while worn. <color=green>(+13.86% at lvl 2)</color>");

    // Another heirloom of the same pack: the same area shows it.
    Tap(b.GetGameObject());
    Settle();
    EXPECT_EQ(hint.CurrentModel(), models[1]);
    EXPECT_FALSE(a.SelectorShown());
    EXPECT_TRUE(b.SelectorShown());

    // One of another pack: the first pack closes at once.
    Tap(other.GetGameObject());
    // Checked before any further frame runs, because the old pack must close within the tap itself
    // and not along with the new pack's animation.
    EXPECT_FALSE(PackOf(a).HintOpen());
    Settle();
    EXPECT_TRUE(PackOf(other).HintOpen());

    // The same one again: closed, and no frame stays lit.
    Tap(other.GetGameObject());
    Frames(1);
    EXPECT_FALSE(PackOf(other).HintOpen());
    // An empty id stands for no selection.
    EXPECT_EQ(window.CurrentHeirloomView(), "");
    for (auto& model : models) EXPECT_FALSE(View(model).SelectorShown());
}

TEST_F(HeirloomScreenTest, UpgradeSellAndEquipFromTheDetails) {
    auto sword = Add();
    auto kept = Add("Shield");
    Open();
    HeirloomView& view = View(sword);
    HeirloomHintPanelController& hint = *PackOf(view).Hint();

    Tap(view.GetGameObject());
    Settle();
    // Short of shards the upgrade does nothing.
    SetCount("shard", 4);
    // The first upgrade costs 5 shards. With 4 the level and the shards stay as they were; with
    // exactly 5 the level rises to 2 and nothing is left.
    Tap(hint._upgradeButton->GetGameObject());
    EXPECT_EQ(sword->Level, 1);
    EXPECT_EQ(Count("shard"), 4);
    SetCount("shard", 5);
    Tap(hint._upgradeButton->GetGameObject());
    EXPECT_EQ(sword->Level, 2);
    EXPECT_EQ(Count("shard"), 0);
    EXPECT_EQ(hint._namePanel->GetText(), "GILDED SWORD OF DAWN (lvl 2)");

    // Equip takes it out of its pack into the first slot; the pack closes up.
    Tap(hint._equipButton->GetGameObject());
    Frames(1);
    // The view is looked up again by id, since equipping moves the heirloom out of its pack. The
    // slot service, the slot view and the pack sizes must then agree on the move.
    EXPECT_TRUE(View(sword).IsInSlot);
    EXPECT_EQ(slots->GetSlotIdByModelId(sword->Id).value_or(""), "heirloomslot1");
    EXPECT_TRUE(controller->GetHeirloomSlotView("heirloomslot1")->IsBinded);
    EXPECT_EQ(PackSizes(), (std::vector<int>{1}));
    auto* bonuses = controller->GetGameObject().GetComponentInChildren<HeirloomDescriptionPanel>(true);
    Frames(1);
    EXPECT_TRUE(bonuses->_textPanels[0]->GetGameObject().ActiveSelf());
    // The worn bonus is the level 2 figure, 13.86%, without the next-level preview that the detail
    // area adds.
    EXPECT_EQ(bonuses->_textPanels[0]->GetText(), "+13.86% Raises the army's attack while worn.");

    // With the only slot taken, equipping is not offered.
    HeirloomView& shield = View(kept);
    Tap(shield.GetGameObject());
    Settle();
    HeirloomHintPanelController& shieldHint = *PackOf(shield).Hint();
    EXPECT_FALSE(shieldHint._equipButton->Interactable());
    // Calls the handler directly, going round the disabled button, to show that the equip itself
    // is refused when no slot is free.
    shieldHint.EquipClicked();
    EXPECT_FALSE(slots->GetSlotIdByModelId(kept->Id));

    // A sale pays the shards and the view goes after its effect; the last pack goes with it.
    const float shards = Count("shard");
    Tap(shieldHint._sellButton->GetGameObject());
    EXPECT_FLOAT_EQ(Count("shard"), shards + kept->TotalValue);
    EXPECT_EQ(repository->GetHeirloomModelById(kept->Id), nullptr);
    // The view outlives the tap, so frames have to pass before the controller forgets it and the
    // emptied pack disappears.
    Frames(2);
    EXPECT_TRUE(PackSizes().empty());
    EXPECT_EQ(controller->GetHeirloomView(kept->Id), nullptr);
}

TEST_F(HeirloomScreenTest, SellingAWornHeirloomFreesItsSlotAfterTheEffect) {
    auto worn = Add();
    Open();
    // Equips through the rule instead of the button, which spares the detail area; the frame after
    // it lets the window move the view into the slot.
    ASSERT_TRUE(assign.SetHeirloom(worn));
    Frames(1);
    HeirloomWindow& window = *dynamic_cast<HeirloomWindow*>(host->GetCurrentWindow());
    HeirloomSlotView& slot = *controller->GetHeirloomSlotView("heirloomslot1");
    Tap(slot.GetGameObject());
    Settle();
    HeirloomSlotHintPanel& panel = SlotPanel(window);
    ASSERT_TRUE(panel.ContentShown());
    EXPECT_EQ(panel._nameText->GetText(), "GILDED SWORD OF DAWN (lvl 1)");
    EXPECT_TRUE(slot.SelectorShown());

    Tap(panel._sellButton->GetGameObject());
    // The panel closes with the tap, but the slot stays bound while the sale effect plays. Code
    // that reads IsBinded right after a sale therefore still sees the sold heirloom's slot as
    // taken.
    EXPECT_FALSE(panel.ContentShown());
    EXPECT_TRUE(slot.IsBinded);
    Frames(60);  // a second of the 1.4 s
    EXPECT_TRUE(slot.IsBinded);
    // Brings the wait to 90 frames, 1.5 seconds, just past the end of the effect. The slot is then
    // free both in its view and in the slot service.
    Frames(30);
    EXPECT_FALSE(slot.IsBinded);
    EXPECT_TRUE(slots->IsSlotFree("heirloomslot1"));
    EXPECT_EQ(slot._slotIcon->GetSprite(), slot._availableSprite);
}

TEST_F(HeirloomScreenTest, UnequipFromTheSlotPutsTheViewBackInAPack) {
    auto worn = Add();
    // A second heirloom keeps a pack alive while the first is worn, so the counts go from {1} to
    // {2} and the returned view joins the existing pack.
    Add();
    Open();
    ASSERT_TRUE(assign.SetHeirloom(worn));
    Frames(1);
    EXPECT_EQ(PackSizes(), (std::vector<int>{1}));
    HeirloomWindow& window = *dynamic_cast<HeirloomWindow*>(host->GetCurrentWindow());
    Tap(controller->GetHeirloomSlotView("heirloomslot1")->GetGameObject());
    Settle();
    Tap(SlotPanel(window)._unequipButton->GetGameObject());
    Frames(1);
    EXPECT_FALSE(View(worn).IsInSlot);
    // The model's own state is cleared too, so the model, its view and the slot agree that it is
    // no longer worn.
    EXPECT_FALSE(worn->GetState());
    EXPECT_EQ(PackSizes(), (std::vector<int>{2}));
    EXPECT_FALSE(controller->GetHeirloomSlotView("heirloomslot1")->IsBinded);
}

TEST_F(HeirloomScreenTest, SlotTapsHighlightOpenAndCloseThePanel) {
    auto model = Add();
    HeirloomWindow& window = Open();
    HeirloomSlotView& free = *controller->GetHeirloomSlotView("heirloomslot1");
    // SetUp grants no count for the second slot, so it is locked and a tap on it offers a
    // purchase.
    HeirloomSlotView& locked = *controller->GetHeirloomSlotView("heirloomslot2");
    HeirloomSlotHintPanel& panel = SlotPanel(window);

    // An open pack closes when a slot is tapped.
    Tap(View(model).GetGameObject());
    Settle();
    Tap(free.GetGameObject());
    Settle();
    EXPECT_EQ(window.SelectedPack(), nullptr);
    EXPECT_FALSE(PackOf(View(model)).HintOpen());
    // A free owned slot is only highlighted.
    EXPECT_TRUE(free.SelectorShown());
    EXPECT_FALSE(panel.ContentShown());
    EXPECT_FALSE(View(model).SelectorShown());

    Tap(locked.GetGameObject());
    Settle();
    // An unowned slot opens the panel on its purchase side with the price of 50, and the highlight
    // moves here from the free slot.
    EXPECT_TRUE(panel.ContentShown());
    EXPECT_TRUE(panel._nonAvailablePanel->ActiveSelf());
    EXPECT_EQ(panel._slotPriceText->GetText(), "50");
    EXPECT_TRUE(locked.SelectorShown());
    EXPECT_FALSE(free.SelectorShown());

    // A second tap on the same slot works as a toggle: it hides the panel, clears the highlight
    // and empties the selected slot id.
    Tap(locked.GetGameObject());
    Frames(1);
    EXPECT_FALSE(panel.ContentShown());
    EXPECT_FALSE(locked.SelectorShown());
    EXPECT_EQ(window.SelectedSlotHintId(), "");
}

TEST_F(HeirloomScreenTest, BuyingASlotPaysItsPriceOnceAndOnlyWhenCovered) {
    HeirloomWindow& window = Open();
    HeirloomSlotView& locked = *controller->GetHeirloomSlotView("heirloomslot2");
    HeirloomSlotHintPanel& panel = SlotPanel(window);
    Tap(locked.GetGameObject());
    Settle();

    // One diamond short of the price: nothing is taken or owned, and the panel stays open so the
    // same button can be tapped again below.
    SetCount("diamond", 49);
    Tap(panel._buySlot->GetGameObject());
    EXPECT_EQ(Count("diamond"), 49);
    EXPECT_EQ(Count("!heirloomslot2"), 0);
    EXPECT_TRUE(panel.ContentShown());

    // Exactly the price leaves nothing and owns the slot.
    SetCount("diamond", 50);
    Tap(panel._buySlot->GetGameObject());
    EXPECT_EQ(Count("diamond"), 0);
    EXPECT_EQ(Count("!heirloomslot2"), 1);
    EXPECT_FALSE(panel.ContentShown());
    Frames(1);
    // The icon is checked a frame later, as the slot view picks up its new owner state after the
    // purchase and not within the tap.
    EXPECT_EQ(locked._slotIcon->GetSprite(), locked._availableSprite);
    // Bought already: a second purchase takes nothing.
    SetCount("diamond", 100);
    // Calls the purchase directly with money to spare, so the refusal can come from ownership
    // alone.
    EXPECT_FALSE(Heirlooms::BuySlot("heirloomslot2", 50));
    EXPECT_EQ(Count("diamond"), 100);
}

TEST_F(HeirloomScreenTest, ASlotWithoutItsOwnedRowIsNotPaidFor) {
    // Ten times the price is on hand, so the refusal comes from the missing inventory row. The row
    // is needed to record ownership; taking payment without it would lose the diamonds, hence the
    // check on the full 500.
    SetCount("diamond", 500);
    EXPECT_FALSE(Heirlooms::BuySlot("heirloomslot_unknown", 50));
    EXPECT_EQ(Count("diamond"), 500);
    EXPECT_TRUE(Logged("cannot be owned"));
}

TEST_F(HeirloomScreenTest, RewardPopupShowsTheNewestHeirloom) {
    Add("Sword");
    // Two heirlooms exist but the popup must show one, the last added.
    auto newest = Add("Crown");
    auto* popup = popups->Show(PopupsController::Type::HeirloomRewardPopup);
    ASSERT_NE(dynamic_cast<HeirloomRewardPopup*>(popup), nullptr);
    // Gives the reveal animation time to end; the scale check below expects the item at full size.
    Frames(70);
    auto& shown = dynamic_cast<HeirloomRewardPopup*>(popup)->Shown();
    ASSERT_EQ(shown.size(), 1u);
    auto* presenter = shown[0]->GetComponent<HeirloomRewardPresenter>();
    EXPECT_EQ(presenter->_itemName->GetText(), newest->Name);
    EXPECT_EQ(presenter->_nameIcon->GetSprite()->Name, "Crown");
    EXPECT_NEAR(engine::RectTransform::Of(*shown[0])->LocalScale().x, 1.0f, 0.01f);
    // The handle does not keep the object alive and gives null once it is destroyed, so it can
    // show that accepting the popup also removes the item made for it.
    engine::Handle<engine::GameObject> made(shown[0].Get());
    Tap(dynamic_cast<HeirloomRewardPopup*>(popup)->_acceptButton->GetGameObject());
    Frames(1);
    EXPECT_EQ(popups->OpenPopupCount(), 0);
    EXPECT_EQ(made.Get(), nullptr);
}

TEST_F(HeirloomScreenTest, TheWindowWithAWornHeirloomAndOneOpenDetail) {
    const char* names[] = {"Sword", "Shield", "Chalice", "Crown", "Coffer", "Sword"};
    std::vector<std::shared_ptr<Models::HeirloomModel>> models;
    for (const char* name : names) models.push_back(Add(name));
    SetCount("shard", 20);
    Open();
    // Wearing models[3] leaves five heirlooms in packs of 4 and 1, so there is a second pack for
    // the open detail in the first one to push down.
    ASSERT_TRUE(assign.SetHeirloom(models[3]));
    Frames(1);
    Tap(View(models[1]).GetGameObject());
    Settle();
    // Brings the layout up to date before the picture is taken. The capture has to succeed on each
    // run, while the file is written just when the variable is set.
    engine::Canvas::ForceUpdateCanvases();
    auto shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot);
    if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / "heirloom-window.png",
                                             engine::ImageFormat::Png);
    // The open detail pushes the second pack below it.
    const auto packs = controller->Packs();
    ASSERT_EQ(packs.size(), 2u);
    const engine::Rect hint = engine::RectTransform::Of(PackOf(View(models[1])).Hint()->GetGameObject())->WorldRect();
    // World y grows upwards, so the detail area's lower edge must lie at or above the second
    // pack's upper edge. One unit of slack allows for rounding.
    EXPECT_GE(hint.YMin(), engine::RectTransform::Of(packs[1]->GetGameObject())->WorldRect().YMax() - 1);
}

}  // namespace
