// The chests on the home screen, their selection popups, the gold chest for
// diamonds, the tab's mark and the reward popup, on the shipped main screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "economy/chests/ChestRules.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomViewFactory.h"
#include "economy/modifications/Modification.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/Effect.h"
#include "framework/session/ISessionEvents.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "screens/ScreenClasses.h"
#include "screens/chests/ChestScreens.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Holds each callback until the test answers it, so a chest can be left waiting for its ad or have
// its ad dropped without an answer.
class FakeAds final : public IChestRewardedAds {
public:
    void ShowRewardedAds(Config::AdvertismentType, std::function<void(bool)> callback) override {
        pending.push_back(std::move(callback));
    }
    std::vector<std::function<void(bool)>> pending;
};

// Only GameProgress makes a real event, carrying its text. The others return null, so the texts
// collected in sent are progress events alone.
class NoEvents final : public Session::ISessionEvents {
public:
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& text) override {
        return std::make_shared<Network::Events::GameProgressEvent>(text);
    }
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string&) override { return nullptr; }
};

// Builds a chest with a single reward group at drop rate 1, so its rewards can come only from the
// given items. The quantity is how many rewards one opening gives: 2 makes two lines in the popup.
Data::ChestSettings Chest(ChestTypes type, std::vector<std::string> items, int quantity) {
    Data::ChestSettings row;
    row.Id = Chests::TypeName(type) + "_chest";
    row.Type = type;
    row.AppearingTime = 60;
    row.LifeTime = 30;
    Data::ChestReward group;
    group.RewardID = "all";
    group.DropRate = 1;
    group.ItemIDs = std::move(items);
    row.ChestRewards = {group};
    row.ChestDatas = {{1, quantity}};
    return row;
}

class ChestScreenTest : public ui_test::MainScreenTest {
protected:
    // The chests are filled in before the registry is bound. AsSingle gives one shared repository
    // each, so the tests change the same chests and heirlooms that the screens show.
    void BindMore() override {
        KeepScreenClassesLinked();
        settings.SetItems({Chest(ChestTypes::regular, {"chest_coins"}, 2), Chest(ChestTypes::silver, {"chest_coins"}, 1),
                           Chest(ChestTypes::gold, {"chest_diamonds"}, 1)});
        container.Bind<Config::ChestSettingsRegistry>().FromInstance(settings);
        container.Bind<ChestRepository>().AsSingle();
        container.Bind<HeirloomRepository>().AsSingle();
        container.Bind<HeirloomRewardFactory>().AsSingle();
    }
    // The base set-up comes first because it prepares the container that everything below is
    // resolved from. The opener is put together by hand with the fake ads and events, and must be
    // constructed before it is initialised.
    void SetUp() override {
        MainScreenTest::SetUp();
        bus = &container.Resolve<engine::di::SignalBus>();
        chests = &container.Resolve<ChestRepository>();
        heirlooms = &container.Resolve<HeirloomRepository>();
        opener.Construct(settings, *bus, ads, *popups, events);
        opener.Initialize();
        listen.emplace_back(bus->Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
            [this](const Signals::AnalyticsSignals::SendEventRequest& s) {
                // Events of other kinds, and null ones, fail the cast and are skipped.
                if (auto* progress = dynamic_cast<Network::Events::GameProgressEvent*>(s.Event.get()))
                    sent.push_back(progress->EventData);
            }));
        listen.emplace_back(bus->Subscribe<ChestSignals::OpenChestRequest>(
            [this](const ChestSignals::OpenChestRequest& s) { openRequests.push_back(s.TypeID); }));
        listen.emplace_back(bus->Subscribe<ChestSignals::OpenChestForDiamondsRequest>(
            [this](const ChestSignals::OpenChestForDiamondsRequest&) { ++diamondOpens; }));
        // The economy's heirloom rule, as far as the popup needs it: a new heirloom, stored.
        listen.emplace_back(bus->Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([this] {
            auto model = std::make_shared<Models::HeirloomModel>();
            // The running number in the name shows which heirloom was made first.
            model->Name = "Heirloom " + std::to_string(++generated) + " ";
            heirlooms->AddHeirloom(model);
        }));
        listen.emplace_back(bus->Subscribe<Signals::ProgressSignals::SaveRequest>([this] { ++saves; }));
    }
    // The subscriptions and the opener go first, while the bus they hang on still exists; the base
    // then takes down the rest.
    void TearDown() override {
        listen.clear();
        opener.Dispose();
        MainScreenTest::TearDown();
    }

    // A closed popup may still be found for a while, so only one that is not closed counts.
    // Returns null when there is none.
    RewardPopup* Reward() {
        for (auto* popup : engine::FindObjectsOfType<RewardPopup>())
            if (!popup->IsClosed()) return popup;
        return nullptr;
    }
    // A chest opened after a watched ad, its popup shown and its chest opened.
    RewardPopup& OpenRegular(int frames = 120) {
        // The request first asks for an ad, and the popup comes only after the answer true.
        bus->Fire(ChestSignals::OpenChestRequest(ChestTypes::regular));
        EXPECT_EQ(ads.pending.size(), 1u);
        // The callback is moved out and the list cleared before it runs, so a new ad asked for
        // from inside it would stay in the list.
        auto answer = std::move(ads.pending.back());
        ads.pending.clear();
        answer(true);
        // The default of 120 frames is enough for the chest to open; a test that wants it still
        // closed passes 2.
        Frames(frames);
        RewardPopup* popup = Reward();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Registers a reward and its effect in the shared keepers and links the two by id. The effect
    // always targets coin; a result that is not a plain Add, such as 2*2.25, is a formula that
    // gives the amount itself.
    static std::shared_ptr<Modification> Row(const std::string& id, const std::string& type, const std::string& result,
                                             float amount) {
        auto effect = std::make_shared<Effect>();
        effect->Id = id + "_effect";
        effect->TargetId = "coin";
        effect->TargetAttribute = "Count";
        effect->ResultType = result;
        effect->TargetAmount = amount;
        EffectsKeeper::Instance().Add(effect);
        auto row = std::make_shared<Modification>();
        row->Id = id;
        row->ModificationType = type;
        row->ActivationEffectId = effect->Id;
        row->NameLocId = id;
        row->IconId = "coin_ico";
        ModificationsKeeper::Instance().Add(row);
        return row;
    }

    Config::ChestSettingsRegistry settings;
    engine::di::SignalBus* bus = nullptr;
    ChestRepository* chests = nullptr;
    HeirloomRepository* heirlooms = nullptr;
    OpenChestGameRule opener;
    FakeAds ads;
    NoEvents events;
    std::vector<engine::di::ScopedSignalSubscription> listen;
    std::vector<std::string> sent;
    std::vector<ChestTypes> openRequests;
    int diamondOpens = 0;
    int generated = 0;
    int saves = 0;
};

TEST_F(ChestScreenTest, HomeChestsShowWhileAvailableWithTheirCountdownAndOpenTheirPopup) {
    auto home = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Windows/QuestsWindow");
    ASSERT_TRUE(home);
    engine::GameObject* window = engine::Instantiate(*home, &host->GetGameObject(), container);
    window->SetActive(true);
    Frames(1);
    std::map<ChestTypes, ChestPresenter*> shown;
    // Hidden presenters have to be included, since the chests start out hidden. The map is keyed
    // by type, so a size of three also means that no two presenters share a type.
    for (auto* presenter : window->GetComponentsInChildren<ChestPresenter>(true)) shown[presenter->_chestType] = presenter;
    ASSERT_EQ(shown.size(), 3u);
    for (auto& [type, presenter] : shown) EXPECT_FALSE(presenter->IsShown());

    ChestModel& silver = *chests->GetChestByType(ChestTypes::silver);
    silver.SetState(true);
    silver.SetAppearingTimer(0);
    // The negative step leaves 125.7 s of life, shown as 02:05: two minutes and five seconds with
    // the fraction dropped.
    silver.UpdateCurrentLifeTime(-125.7f);
    Frames(1);
    EXPECT_TRUE(shown[ChestTypes::silver]->IsShown());
    EXPECT_FALSE(shown[ChestTypes::regular]->IsShown());
    EXPECT_EQ(shown[ChestTypes::silver]->_timerText->GetText(), "02:05");

    Tap(shown[ChestTypes::silver]->_content.Get()->GetComponent<engine::RectTransform>()->GetGameObject());
    // The whole list is compared, so the tap must send this one event and no other.
    EXPECT_EQ(sent, std::vector<std::string>{"silver_chest_clicked"});
    EXPECT_EQ(engine::FindObjectsOfType<SilverChestSelectionPopup>().size(), 1u);

    silver.SetState(false);
    Frames(1);
    EXPECT_FALSE(shown[ChestTypes::silver]->IsShown());
}

// Runs each popup twice: first left by its close button, which must request no chest, then by its
// open button, which must request exactly its own type.
TEST_F(ChestScreenTest, SelectionPopupsOpenTheirChestOrCloseWithTheirEvent) {
    struct Case {
        PopupsController::Type popup;
        ChestTypes type;
        const char* closedText;
    };
    for (const Case& c : {Case{PopupsController::Type::RegularChestSelectionPopup, ChestTypes::regular,
                               "regular_chest_closed"},
                          Case{PopupsController::Type::SilverChestSelectionPopup, ChestTypes::silver,
                               "silver_chest_closed"},
                          Case{PopupsController::Type::GoldChestSelectionPopup, ChestTypes::gold,
                               "golden_chest_closed"}}) {
        SCOPED_TRACE(c.closedText);
        // Both lists are emptied for each case, because the comparisons below cover their whole
        // content.
        openRequests.clear();
        sent.clear();
        auto* popup = dynamic_cast<ChestSelectionPopup*>(popups->Show(c.popup));
        ASSERT_NE(popup, nullptr);
        Frames(1);
        Tap(popup->_closePopupButton->GetGameObject());
        EXPECT_TRUE(popup->IsClosed());
        EXPECT_EQ(sent, std::vector<std::string>{c.closedText});
        EXPECT_TRUE(openRequests.empty());
        Frames(1);

        popup = dynamic_cast<ChestSelectionPopup*>(popups->Show(c.popup));
        Frames(1);
        Tap(popup->_openChestButton->GetGameObject());
        EXPECT_TRUE(popup->IsClosed());
        EXPECT_EQ(openRequests, std::vector<ChestTypes>{c.type});
        // The list was not emptied since the first popup, so a single entry means that opening the
        // chest adds no closing event.
        EXPECT_EQ(sent, std::vector<std::string>{c.closedText});
        // The opener may have asked for an ad in answer to the request. It is dropped unanswered,
        // so no reward popup appears in the next case.
        ads.pending.clear();
        Frames(1);
    }
}

// Whichever way the popup goes, the coins must arrive once and one save must follow, even when it
// is left before the chest has opened.
TEST_F(ChestScreenTest, RewardsAreGrantedOnceHoweverThePopupCloses) {
    enum class Way { Accept, Escape, Tab, WindowChange, BeforeTheChestOpened };
    for (Way way : {Way::Accept, Way::Escape, Way::Tab, Way::WindowChange, Way::BeforeTheChestOpened}) {
        SCOPED_TRACE(static_cast<int>(way));
        SetCount("coin", 0);
        saves = 0;
        RewardPopup& popup = OpenRegular(way == Way::BeforeTheChestOpened ? 2 : 120);
        // The reference is of no use once the popup is destroyed; the handle then gives null,
        // which is how the test sees that it is gone.
        engine::Handle<RewardPopup> handle(&popup);
        switch (way) {
            case Way::Accept: Tap(popup._acceptRewardsButton->GetGameObject()); break;
            case Way::Escape:
            case Way::BeforeTheChestOpened: Escape(); break;
            // The shade covers the tab bar; the tab's own click is what a tap on it would run.
            case Way::Tab:
                panel->OnTabClicked(*root->FindChild("SafeArea/TabBar/Scroll/Viewport/Content/Military")
                                         ->GetComponent<TabButton>());
                break;
            case Way::WindowChange: host->ShowWindow("LegacyWindow"); break;
        }
        Frames(3);
        EXPECT_EQ(handle.Get(), nullptr);
        // The regular chest gives chest_coins twice, and the count was reset to 0, so 200 is one
        // full grant and 400 would be a double one.
        EXPECT_EQ(Count("coin"), 200);
        EXPECT_EQ(saves, 1);
        // Time for any animation still under way to finish, which must not grant the rewards
        // again.
        Frames(120);
        EXPECT_EQ(Count("coin"), 200);
        EXPECT_EQ(popups->OpenPopupCount(), 0);
    }
}

TEST_F(ChestScreenTest, RewardLinesShowTheirIconNameAndAFormulasCount) {
    // An Add reward shows no count. 2*2.25 gives +4.5, and 0.25 is written with one decimal as
    // +0.2, so the half goes to the even digit and not up to 0.3.
    auto added = Row("reward_add", "ChestReward", "Add", 5);
    auto formula = Row("reward_formula", "ChestReward", "2*2.25", 0);
    auto even = Row("reward_even", "ChestReward", "0.25", 0);
    auto* popup = dynamic_cast<RewardPopup*>(popups->Show(PopupsController::Type::RewardPopup));
    ASSERT_NE(popup, nullptr);
    popup->SetRewardData({{added, formula, even}, ChestTypes::silver});
    // After two frames the chest is still closed: no lines yet, and no button to accept them.
    Frames(2);
    EXPECT_TRUE(popup->Spawned().empty());
    EXPECT_FALSE(popup->_acceptRewardsButton->GetGameObject().ActiveSelf());
    // Enough for the chest to open and all three lines to appear, after which the button shows.
    Frames(200);
    ASSERT_EQ(popup->Spawned().size(), 3u);
    EXPECT_TRUE(popup->_acceptRewardsButton->GetGameObject().ActiveSelf());
    auto line = [&](int i) { return popup->Spawned()[i]->GetComponent<RewardInfoPresenter>(); };
    EXPECT_FALSE(line(0)->_itemsCount->GetGameObject().ActiveSelf());
    EXPECT_EQ(line(0)->_rewardIcon->GetSprite(), GameResourcesKeeper::Instance().GetBigSprite("coin_ico"));
    EXPECT_EQ(line(1)->_itemsCount->GetText(), "+4.5");
    EXPECT_EQ(line(2)->_itemsCount->GetText(), "+0.2");
    // Each grew into the reward panel.
    EXPECT_EQ(popup->Spawned()[0]->Parent(), &popup->_rewardPanel->GetGameObject());
    // A line starts small and grows; by now it must have reached full size, give or take a
    // hundredth.
    EXPECT_NEAR(engine::RectTransform::Of(*popup->Spawned()[0])->LocalScale().x, 1.0f, 0.01f);
}

TEST_F(ChestScreenTest, TheOpenedChestWithItsRewards) {
    // A silver chest of coins and diamonds, opened.
    settings.SetItems({Chest(ChestTypes::regular, {"chest_coins"}, 2),
                       Chest(ChestTypes::silver, {"chest_coins", "chest_diamonds"}, 3),
                       Chest(ChestTypes::gold, {"chest_diamonds"}, 1)});
    // The chests above were replaced after the opener was initialised, so it has to read the
    // registry when a chest is opened and not keep an earlier copy.
    bus->Fire(ChestSignals::OpenChestRequest(ChestTypes::silver));
    ASSERT_EQ(ads.pending.size(), 1u);
    ads.pending.back()(true);
    Frames(200);
    RewardPopup* popup = Reward();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Spawned().size(), 3u);
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(engine::ScreenCapture::Capture());
    // The picture is written to disk only when this variable names a folder; otherwise the capture
    // alone is checked.
    if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / "chest-rewards.png", engine::ImageFormat::Png);
    const float coins = Count("coin"), diamonds = Count("diamond");
    Tap(popup->_acceptRewardsButton->GetGameObject());
    // Which of the two goods comes up is left to the draw, so only their sum is compared: any mix
    // of three rewards must raise it.
    EXPECT_GT(Count("coin") + Count("diamond"), coins + diamonds);
}

TEST_F(ChestScreenTest, TwoHeirloomsAreEachMadeWhenShownAndNeverAgain) {
    auto gold = ModificationsKeeper::Instance().GetById("heirloom_gold_1");
    ASSERT_TRUE(gold);
    auto* popup = dynamic_cast<RewardPopup*>(popups->Show(PopupsController::Type::RewardPopup));
    // The same row is given twice, yet each line must get an heirloom of its own, so nothing may
    // be remembered by the row's id.
    popup->SetRewardData({{gold, gold}, ChestTypes::gold});
    Frames(120);
    // Both were made while being shown, before anything is accepted. Accepting must then only
    // close the popup, so the count is checked again below.
    EXPECT_EQ(generated, 2);
    ASSERT_EQ(popup->Spawned().size(), 2u);
    EXPECT_EQ(popup->Spawned()[0]->GetComponent<HeirloomRewardPresenter>()->_itemName->GetText(), "Heirloom 1 ");
    EXPECT_EQ(popup->Spawned()[1]->GetComponent<HeirloomRewardPresenter>()->_itemName->GetText(), "Heirloom 2 ");
    Tap(popup->_acceptRewardsButton->GetGameObject());
    Frames(2);
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(heirlooms->GetAllHeirlooms().size(), 2u);
}

TEST_F(ChestScreenTest, AnHeirloomNotShownYetIsStillMadeWhenThePopupCloses) {
    auto gold = ModificationsKeeper::Instance().GetById("heirloom_gold_1");
    auto* popup = dynamic_cast<RewardPopup*>(popups->Show(PopupsController::Type::RewardPopup));
    popup->SetRewardData({{gold}, ChestTypes::gold});
    // Too short for the heirloom's line to appear, so it has not been made when Escape closes the
    // popup.
    Frames(2);
    Escape();
    // A late animation could still make a second one; after the wait there must be exactly one.
    Frames(120);
    EXPECT_EQ(generated, 1);
}

// Builds the shop panel by hand around a plain button. The bus and the button have to be in place
// before the first frame runs.
TEST_F(ChestScreenTest, GoldChestForDiamondsPaysOncePerTapAndNeverBelowZero) {
    engine::GameObject& holder = engine::GameObject::Create("GoldChest");
    holder.AddComponent<engine::RectTransform>();
    holder.AddComponent<engine::Image>();
    auto& button = holder.AddComponent<engine::Button>();
    auto& shop = holder.AddComponent<GoldChestPanelPresenter>();
    shop.Construct(*bus);
    shop._button = &button;
    Frames(1);
    struct Case {
        float diamonds;
        int opened;
        float left;
    };
    // A chest costs 30 and each case taps twice. 29 buys nothing; 30 and 59 pay for the first tap
    // only, leaving 0 and 29; 60 pays for both. The price must therefore be checked and taken
    // within the click itself, not on the next frame.
    for (const Case& c : {Case{29, 0, 29}, Case{30, 1, 0}, Case{59, 1, 29}, Case{60, 2, 0}}) {
        SCOPED_TRACE(c.diamonds);
        SetCount("diamond", c.diamonds);
        diamondOpens = 0;
        sent.clear();
        // A double tap: two clicks before any frame runs.
        button.OnClick.Invoke();
        button.OnClick.Invoke();
        EXPECT_EQ(diamondOpens, c.opened);
        EXPECT_FLOAT_EQ(Count("diamond"), c.left);
        // One event for each chest paid for; a refused tap sends none.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "golden_chest_opened"), c.opened);
        shop.CheckButtonAvailability();
        // No case leaves 30 or more, so the button is expected to be off after each of them.
        EXPECT_EQ(button.Interactable(), c.left >= 30);
        // Opening a chest may have brought up reward popups, and these are closed so that the next
        // case starts without them.
        for (auto* popup : engine::FindObjectsOfType<RewardPopup>()) popup->Close();
        Frames(1);
    }
}

TEST_F(ChestScreenTest, TheHomeTabCarriesTheChestMark) {
    // The search includes hidden objects, so the mark is found whether or not it is showing.
    auto* mark = root->GetComponentInChildren<ChestNotificationController>(true);
    ASSERT_NE(mark, nullptr);
    NewIconWithParticles* badge = mark->_newIcon.Get();
    ASSERT_NE(badge, nullptr);
    // The mark follows this signal alone here: no chest is made available, so the test covers the
    // way from the signal to the badge and not the rule that sends it.
    bus->Fire(Signals::ViewSignals::UpdateNewChestNotificationState(true));
    Frames(1);
    EXPECT_TRUE(mark->NotificationShown());
    EXPECT_TRUE(badge->GetGameObject().ActiveSelf());
    EXPECT_TRUE(badge->IsShown());
    EXPECT_EQ(badge->textComp->GetText(), "!");
    bus->Fire(Signals::ViewSignals::UpdateNewChestNotificationState(false));
    Frames(1);
    EXPECT_FALSE(mark->NotificationShown());
    // The badge is asked whether it is shown, not whether its object is still active.
    EXPECT_FALSE(badge->IsShown());
}

}  // namespace
