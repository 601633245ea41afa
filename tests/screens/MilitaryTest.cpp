/*
 * Checks the military window, unit panels, expeditions and battles over the shipped tables, with
 * every random draw under the tests' control. A test fills the inventory, lets a battle shower put
 * up its prompt, answers it, and then steps frames while the rounds are shown in the battle popup.
 * Sounds, ransoms and heirlooms are caught by the fixture's own objects, handed over through one
 * CombatServices. Order matters: the combat keepers are emptied before the base fixture loads the
 * tables, and the services are filled before a shower or panel receives them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "combat/expedition/ExpeditionBattleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/military/MilitaryWindow.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "combat/military/MilitaryKeepers.h"
#include "framework/services/ITutorial.h"
#include "economy/heirlooms/HeirloomModel.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "framework/signals/HeirloomSignals.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/popups/PromptPopup.h"

using namespace ui_test;

namespace {

// Every draw answers 0.5: each blow hits for exactly its power.
class HalfRandom final : public engine::IRandomSource {
public:
    // Both ranges answer their lower end, so choices made from a range come out the same on each
    // run.
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    // Scripted values are handed out first, in order, and 0.5 follows once they run out. A test
    // can thus steer the opening draws and leave the rest even.
    float Value() override {
        if (script.empty()) return 0.5f;
        const float next = script.front();
        script.pop_front();
        return next;
    }
    void Seed(uint32_t) override {}
    std::deque<float> script;
};

// One object plays both the sounds and the combat profile. Sounds go into a single list, so their
// order can be checked, and ransoms are added up, so a double charge would show as a doubled sum.
class RecordingOutside final : public IBattleSounds, public ICombatProfile {
public:
    void PlayBattleWin() override { sounds.push_back("win"); }
    void PlayBattleHorn() override { sounds.push_back("horn"); }
    void PlayBattleMusic() override { sounds.push_back("music"); }
    void StopBattleMusic() override { sounds.push_back("stop"); }
    void AddHCExpedition(int) override {}
    void AddHCRansom(int diamonds) override { ransom += diamonds; }
    std::vector<std::string> sounds;
    int ransom = 0;
};

class MilitaryTest : public MainScreenTest {
protected:
    void SetUp() override {
        // The screen fixture reloads the shipped tables into these too: start them empty.
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        RewardsKeeper::ResetInstance();
        // Comes after the three resets, as this call fills those keepers again.
        MainScreenTest::SetUp();
        KeepScreenClassesLinked();
        engine::Random::SetCurrent(&random);
        // The services get plain addresses of fixture members, which live as long as the test
        // does.
        services.Sounds = &outside;
        services.Profile = &outside;
        // The signal is declared before anything subscribes to it.
        bus.DeclareSignal<Signals::HeirloomSignals::GenerateHeirloom>();
        // Answers a request for an heirloom with a numbered model, so the first one is named
        // "Heirloom 1" and the number made can be followed.
        heirloomSub = bus.Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([this] {
            auto model = std::make_shared<Models::HeirloomModel>();
            model->Name = "Heirloom " + std::to_string(++heirloomsMade);
            heirlooms.AddHeirloom(model);
        });
        services.SignalBus = &bus;
        services.Heirlooms = &heirlooms;
        // Called for its side effect: the popup controller exists before the first battle asks for
        // it.
        PopupsController::Instance();
    }
    void TearDown() override {
        // The battle is let go first, while the scene and the keepers it works with still stand.
        // The heirloom handler captures this fixture and is unhooked next.
        shower.reset();
        heirloomSub.Unsubscribe();
        MainScreenTest::TearDown();
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        RewardsKeeper::ResetInstance();
        engine::Random::SetCurrent(nullptr);
    }
    // Runs one frame beyond the whole count, so a wait of exactly that length is over afterwards:
    // 3 seconds are 181 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60) + 1); }

    // A land battle of the army the inventory holds, its prompt answered yes.
    // enemies: an army in place of the budget's.
    BattleInfoPopup* StartBattle(int enemies = 0, const char* kind = "warlord") {
        auto battle = std::make_unique<ExpeditionBattleSystem>(services);
        if (enemies > 0) {
            // The replacement army is put in before the shower takes ownership of the battle and
            // before the prompt lists the enemies.
            battle->_enemyUnits = std::make_unique<BattleSystem::UnitList>();
            battle->_enemyUnits->push_back({MilitaryKeeper::Instance().GetById(kind), {}, enemies, 0});
        }
        // Kept in the fixture, so the battle lives on after this function returns and the test can
        // watch its rounds.
        shower = std::make_shared<ExpeditionBattleShower>(std::move(battle), services);
        shower->ShowBattleSelection();
        auto* prompt = dynamic_cast<PromptPopup*>(shower->LastPopup());
        EXPECT_NE(prompt, nullptr);
        // The expectation above does not stop the test, so the caller gets a null popup to assert
        // on.
        if (!prompt) return nullptr;
        EXPECT_NE(prompt->MainText()->GetText().find("Enemies:"), std::string::npos);
        prompt->OnYesClick();
        Frames(1);
        return shower->BattlePopup();
    }
    // Strong enough to win the first round, or too weak to live through it.
    void Army(bool strong) {
        // Both counts are set each time, so a second call leaves nobody over from the first.
        SetCount("!footman", strong ? 400 : 0);
        SetCount("!archer", strong ? 0 : 1);
    }
    // Reads the effect rows as "id=count" without colours. Tags are cut out from '<' to '>' one by
    // one, so "<color=green>3</color>" becomes "3</color>" and then "3". Each '<' must have its
    // '>'.
    static std::vector<std::string> Rows(engine::GameObject& panel) {
        std::vector<std::string> rows;
        for (auto* row : panel.GetComponentsInChildren<MilitaryModificationEffectSetter>(false)) {
            if (row->GetGameObject().IsDestroyPending()) continue;
            std::string count = row->CountLabel->GetText();
            for (auto at = count.find('<'); at != std::string::npos; at = count.find('<'))
                count.erase(at, count.find('>', at) - at + 1);
            rows.push_back(row->GetResultObject()->Id + "=" + count);
        }
        return rows;
    }
    // The layout is brought up to date even when no folder is set and no picture is written.
    void Shot(const char* name) {
        engine::Canvas::ForceUpdateCanvases();
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / name, engine::ImageFormat::Png);
    }

    HalfRandom random;
    RecordingOutside outside;
    engine::di::SignalBus bus;
    engine::di::SignalSubscription heirloomSub;
    HeirloomRepository heirlooms;
    int heirloomsMade = 0;
    CombatServices services;
    std::shared_ptr<BattleShower> shower;
};

// Basic weapons alone open two units, and exploration adds two more to the list that is already on
// screen.
TEST_F(MilitaryTest, TheWindowOffersOnlyTheUnitsTheKingdomCanTrainAndTrainingTakesACitizen) {
    SetCount("!Basicweapons", 1);
    SetCount("population", 3);
    SetCount("food", 100);
    SetCount("wood", 100);
    host->ShowWindow("MilitaryWindow");
    Frames(3);
    // Read afresh at each call, since the list rebuilds its cells and the replaced ones linger
    // until they are destroyed.
    auto names = [&] {
        std::vector<std::string> ids;
        for (auto* cell : root->GetComponentsInChildren<BuildingSetter>(false))
            if (!cell->GetGameObject().IsDestroyPending() && cell->CurrentModification())
                ids.push_back(cell->CurrentModification()->Id);
        return ids;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"footman", "archer"}));
    SetCount("!Exploration", 1);
    Frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"footman", "archer", "shieldbearer", "banner"}));
    Shot("military-window.png");

    auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Hints/MilitaryHintPanel");
    ASSERT_TRUE(prefab);
    auto* panel = engine::Instantiate(*prefab, root)->GetComponent<MilitaryHintController>();
    Frames(1);
    panel->FillData(ModificationsKeeper::Instance().GetById("footman"));
    panel->OnPlusBtnClick();
    EXPECT_EQ(Count("!footman"), 1);
    EXPECT_EQ(Count("population"), 2);
}

TEST_F(MilitaryTest, AUnitsPanelShowsItsFightingFiguresRaisedByTheBonusesAndOnlyThoseItHas) {
    auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Hints/MilitaryHintPanel");
    ASSERT_TRUE(prefab);
    engine::GameObject* made = engine::Instantiate(*prefab, root);
    auto* panel = made->GetComponent<MilitaryHintController>();
    Frames(1);
    // Set before the panel is filled. A footman's attack of 2 with a bonus of one half reads 2 x
    // 1.5 = 3.
    SetCount("attack", 0.5f);
    panel->FillData(ModificationsKeeper::Instance().GetById("footman"));
    Frames(1);
    auto rows = Rows(*made);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "~attack=3"), rows.end()) << "2 raised by half";
    EXPECT_NE(std::find(rows.begin(), rows.end(), "~armor=1"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "~health=6"), rows.end());
    for (const auto& row : rows) EXPECT_EQ(row.find("healing"), std::string::npos) << "a footman heals nobody";

    // The same panel is filled again, so this also shows that the footman's armor row does not
    // stay behind.
    panel->FillData(ModificationsKeeper::Instance().GetById("cleric"));
    Frames(1);
    rows = Rows(*made);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "~healing=1.5"), rows.end());
    for (const auto& row : rows) EXPECT_EQ(row.find("armor"), std::string::npos) << "a cleric has no armor";
}

TEST_F(MilitaryTest, AnEffectRowShowsOneUnitItsColourAndAPlusOnlyWhenAsked) {
    struct Case {
        const char* id;
        const char* type;
        float amount;
        const char* note;
        const char* expected;
    };
    // The sign picks the colour, and a plus with a leading space comes only with "ShowPlus". A
    // production id gets "/S", and "ShowPerc" turns 0.25 into 25%.
    const Case cases[] = {
        {"~attack", "Add", -2, "", "<color=red>-2</color>"},
        {"~attack", "Add", 2, "", "<color=green>2</color>"},
        {"~attack", "Add", 2, "ShowPlus", "<color=green> +2</color>"},
        {"wood_made", "Add", 1.5f, "", "<color=green>1.5/S</color>"},
        {"~bonus", "Add", 0.25f, "ShowPerc", "<color=green>25%</color>"},
    };
    for (const Case& c : cases) {
        Effect effect;
        effect.Id = c.id;
        effect.TargetId = "wood";
        effect.ResultType = c.type;
        effect.TargetAmount = c.amount;
        effect.ShowNote = c.note;
        EXPECT_EQ(MilitaryModificationEffectSetter::MilitaryCountText(effect, true), c.expected) << c.id << " " << c.note;
    }
    // An "Inc" effect that also asks for "ShowPerc" has two reasons to write a percent sign, and
    // must end up with one.
    Effect percent;
    percent.Id = "~bonus";
    percent.TargetId = "wood";
    percent.ResultType = "Inc";
    percent.TargetAmount = 10;
    percent.ShowNote = "ShowPerc";
    const std::string text = MilitaryModificationEffectSetter::MilitaryCountText(percent, true);
    EXPECT_EQ(text.find("%%"), std::string::npos) << text;
    EXPECT_NE(text.find('%'), std::string::npos) << text;
}

// Everything for an expedition is in stock except exploration, so that is the requirement the
// panel has to name.
TEST_F(MilitaryTest, TheExpeditionPanelNamesTheFirstMissingRequirementAndKeepsTheStartOff) {
    SetCount("!Basicweapons", 1);
    SetCount("!banner", 1);
    SetCount("!footman", 5);
    SetCount("food", 100);
    SetCount("supplies", 5);
    host->ShowWindow("MilitaryWindow");
    Frames(3);
    auto* panel = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(panel, nullptr);
    // The services are handed over before FillData, which works out the army's figures.
    panel->SetCombatServices(services);
    panel->FillData();
    ASSERT_TRUE(panel->_requirementsText->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->_requirementsText->GetText(), LocalizationKeeper::Instance().Localize("buy_exploration_text"));
    EXPECT_FALSE(panel->_startExpeditionButton->IsInteractable());
    EXPECT_NE(panel->_attack->GetText(), "0") << "five footmen have some power";

    SetCount("!Exploration", 1);
    // The panel is filled again by hand to take in the new item.
    panel->FillData();
    EXPECT_FALSE(panel->_requirementsText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->_startExpeditionButton->IsInteractable());
    Shot("military-expedition.png");

    // The find of a peaceful expedition (a draw above 0.4) in the battle popup.
    random.script = {0.9f};
    const float expeditions = Count("!expeditions");
    panel->OnBuy();
    Frames(2);
    (void)expeditions;
    // The tree is searched only if the controller has an open popup, so a missing one ends as
    // null.
    auto* popup = dynamic_cast<BattleInfoPopup*>(popups->OpenPopupCount() ? root->GetComponentInChildren<BattleInfoPopup>(false) : nullptr);
    ASSERT_NE(popup, nullptr);
    // Either text is accepted, because what the expedition brings home depends on the shipped
    // tables.
    EXPECT_TRUE(popup->MainText()->GetText().find("Expedition found:") != std::string::npos ||
                popup->MainText()->GetText().find("empty-handed") != std::string::npos);
    Shot("expedition-find.png");
}

// A single archer against fifty warlords is sure to lose. The ransom is 5, so 12 diamonds become
// 7, and the second press must find the battle already settled.
TEST_F(MilitaryTest, ALostBattleReclaimedOnceKeepsTheTroopsAndChargesOnce) {
    Army(false);
    SetCount("diamond", 12);
    BattleInfoPopup* popup = StartBattle(50);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(outside.sounds, (std::vector<std::string>{"horn", "music"})) << "nothing won yet";
    EXPECT_FALSE(popup->AllowClosing) << "closing is refused while the rounds run";
    EXPECT_FALSE(popup->MainText()->GetText().empty()) << "the first round shows at once";
    // The number of steps is limited, so a battle that does not end fails the next check instead
    // of hanging the run.
    for (int i = 0; i < 60 && shower->RoundsRunning(); ++i) Seconds(3);
    ASSERT_TRUE(shower->Battle()._isLoose);
    EXPECT_TRUE(popup->AllowClosing);
    // The offer is part of the battle popup and becomes active after the loss.
    ReclaimTroopsPopup* reclaim = popup->reclaimPopup.Get();
    ASSERT_TRUE(reclaim && reclaim->GetGameObject().ActiveSelf()) << "the offer shows after a loss";
    EXPECT_EQ(reclaim->Price(), 5);
    Shot("battle-lost-reclaim.png");

    reclaim->OnReclaimClicked();
    reclaim->OnReclaimClicked();
    Frames(2);
    EXPECT_EQ(Count("diamond"), 7) << "paid once";
    EXPECT_EQ(outside.ransom, 5);
    EXPECT_EQ(Count("!archer"), 1) << "the troops are kept";
    EXPECT_TRUE(shower->Battle().Closed());
}

// Runs the same loss twice, closed by hand in the first pass and with the popup destroyed in the
// second. Both must settle the battle once.
TEST_F(MilitaryTest, ALostBattleClosedOrDestroyedWithoutPayingLosesTheTroopsTheLogShowedOnce) {
    for (bool destroy : {false, true}) {
        Army(false);
        // Taken before the battle, as the fallen archer comes back as one citizen on top of this
        // number.
        const float citizens = Count("population");
        BattleInfoPopup* popup = StartBattle(50);
        ASSERT_NE(popup, nullptr);
        if (destroy) {
            // A window change or the scene going takes the popup mid-battle.
            engine::Destroy(&popup->GetGameObject());
            Frames(1);
            // With its popup gone the battle does not wait out its rounds, so a few single frames
            // are enough.
            for (int i = 0; i < 5 && shower->RoundsRunning(); ++i) Frames(1);
        } else {
            for (int i = 0; i < 60 && shower->RoundsRunning(); ++i) Seconds(3);
            popup->Close();
            Frames(1);
        }
        EXPECT_TRUE(shower->Battle()._isLoose) << destroy;
        EXPECT_TRUE(shower->Battle().Closed()) << destroy;
        EXPECT_EQ(Count("!archer"), 0) << destroy;
        EXPECT_EQ(Count("population"), citizens + 1) << "the fallen go home as citizens, once";
        // The old battle is released before the next pass sets up its army.
        shower.reset();
    }
}

// Thirty footmen and eight trolls are matched closely enough for the fight to last several rounds,
// which the timing checks need.
TEST_F(MilitaryTest, TheRoundsShowEveryThreeSecondsAndSkipShowsTheNextAtOnceThenQuickly) {
    SetCount("!footman", 30);
    BattleInfoPopup* popup = StartBattle(8, "troll");
    ASSERT_NE(popup, nullptr);
    auto shows = [&](const char* round) { return popup->MainText()->GetText().find(round) != std::string::npos; };
    EXPECT_TRUE(shows("Round 1"));
    EXPECT_FALSE(shows("Round 2"));
    // Together with the frame run by StartBattle this makes 176 frames, still short of the 180 in
    // three seconds. The next wait adds 13 and reaches 189, just past them.
    Seconds(2.9f);
    EXPECT_FALSE(shows("Round 2"));
    Seconds(0.2f);
    ASSERT_TRUE(shows("Round 2")) << popup->MainText()->GetText();
    EXPECT_TRUE(popup->skipButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->yesButton->GetGameObject().ActiveSelf()) << "only Skip while the rounds run";
    Shot("battle-running.png");
    popup->OnSkipClicked();
    EXPECT_FALSE(popup->skipButton->GetGameObject().ActiveSelf()) << "Skip goes once pressed";
    // The second round may have been the last, so the check on the next round is made only while
    // rounds remain.
    if (shower->RoundsRunning()) {
        Frames(1);
        EXPECT_TRUE(shows("Round 3") || !shower->RoundsRunning()) << "the next round at once";
    }
    // After Skip the rounds follow quickly, so steps of a fifth of a second replace the
    // three-second ones.
    for (int i = 0; i < 60 && shower->RoundsRunning(); ++i) Seconds(0.2f);
    EXPECT_FALSE(shower->RoundsRunning());
    EXPECT_TRUE(popup->AllowClosing);
}

TEST_F(MilitaryTest, AWonBattleShowsItsFindBeforeItBecomesClosable) {
    Army(true);
    // Without an enemy count the battle keeps the band it chose itself, and 400 footmen beat it in
    // the first round.
    BattleInfoPopup* popup = StartBattle();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->AllowClosing) << "the find shows a tenth of a second before the end";
    // Twice the tenth of a second for which the popup stays locked.
    Seconds(0.2f);
    ASSERT_FALSE(shower->Battle()._isLoose);
    ASSERT_NE(shower->Battle().Result->LogText.find(LocalizationKeeper::Instance().Localize("combat_won")), std::string::npos);
    EXPECT_TRUE(popup->AllowClosing);
    EXPECT_TRUE(popup->yesButton->GetGameObject().ActiveSelf());
    ASSERT_FALSE(popup->Rewards().empty());
    EXPECT_EQ(popup->Rewards().front().Resource->Id, "coin");
    // The band's coins and the loot's are one line; a whole count reads without decimals.
    std::map<std::string, int> lines;
    // Counts the lines for each resource; more than one would mean that two finds of the same good
    // were not merged. Heirlooms are left out.
    for (const auto& reward : popup->Rewards())
        if (!reward.IsThatAHeirloom) ++lines[reward.Resource->Id];
    for (const auto& [id, shown] : lines) EXPECT_EQ(shown, 1) << id;
    std::map<std::string, std::string> amounts;
    // Maps each shown name to its shown amount, so the label can be looked up without knowing its
    // place in the list.
    for (auto* label : popup->GetGameObject().GetComponentsInChildren<FoundResourceLabel>(false))
        amounts[label->resources->GetText()] = label->ammount->GetText();
    EXPECT_EQ(amounts[LocalizationKeeper::Instance().Localize("battles_won_flag_loc")], "1");
    // Cents are kept where they exist, and trailing zeros are dropped.
    EXPECT_EQ(BattleInfoPopup::AmountText(17.05f), "17.05");
    EXPECT_EQ(BattleInfoPopup::AmountText(0.5f), "0.5");
    EXPECT_EQ(outside.sounds.back(), "stop");
    Shot("battle-won.png");
    EXPECT_EQ(Count("!footman"), 400) << "a win loses nobody";
}

TEST_F(MilitaryTest, DecliningThePromptFleesAndKeepsTheArmy) {
    Army(true);
    // Built by hand, because StartBattle would answer the prompt with yes.
    shower = std::make_shared<ExpeditionBattleShower>(std::make_unique<ExpeditionBattleSystem>(services), services);
    shower->ShowBattleSelection();
    auto* prompt = dynamic_cast<PromptPopup*>(shower->LastPopup());
    ASSERT_NE(prompt, nullptr);
    prompt->OnNoClick();
    Frames(1);
    // After the no, the last popup is the message about the flight, and no battle popup was ever
    // made.
    ASSERT_NE(shower->LastPopup(), nullptr);
    EXPECT_EQ(shower->LastPopup()->MainText()->GetText(), "\nYou flee cowardly!\n");
    EXPECT_EQ(shower->BattlePopup(), nullptr);
    EXPECT_EQ(Count("!footman"), 400);
}

TEST_F(MilitaryTest, TheTabIsMarkedWhileAnExpeditionCouldSetOutAndKeepsItsMarkWhileOpen) {
    // Inactive objects are searched too, as the rule is switched on in the next step.
    auto* rule = root->GetComponentInChildren<MilitaryCheckNotificationRule>(true);
    ASSERT_NE(rule, nullptr);
    rule->GetGameObject().SetActive(true);
    Seconds(0.6f);
    EXPECT_FALSE(rule->NotificationShown()) << "no army yet";
    SetCount("!footman", 3);
    SetCount("food", 100);
    SetCount("supplies", 3);
    // Long enough for the rule's repeated check to come round after the stock has changed.
    Seconds(0.6f);
    EXPECT_TRUE(rule->NotificationShown());
    EXPECT_TRUE(rule->_newIcon->IsShown());

    panel->MoveToMilitaryWindow();
    // The expedition is made impossible while the tab is open, and a wait of over a second shows
    // that the mark is not withdrawn.
    SetCount("supplies", 0);
    Seconds(1.1f);
    EXPECT_TRUE(rule->NotificationShown()) << "the open tab keeps its mark";
    panel->MoveToBuildingsTab();
    Seconds(0.6f);
    EXPECT_FALSE(rule->NotificationShown()) << "checked again once the tab is left";
    EXPECT_FALSE(rule->_newIcon->IsShown());
}

// The expedition is paid for when it sets out, before the battle is put together. When the yes
// then fails to start the battle, the payment has to come back and the archers have to be
// untouched.
TEST_F(MilitaryTest, ABattleThatCannotBeSetUpClosesItsPopupSaysWhyAndGivesTheCostBack) {
    for (const char* item : {"!Basicweapons", "!Exploration", "!banner"}) SetCount(item, 1);
    SetCount("!archer", 2);
    SetCount("food", 100);
    SetCount("supplies", 3);
    // A reload with too few parameters: the figures do without it, the battle cannot.
    MilitaryKeeper::Instance().GetById("archer")->SpecialEffects = "reload(1;2)";
    host->ShowWindow("MilitaryWindow");
    Frames(3);
    auto* expedition = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(expedition, nullptr);
    expedition->SetCombatServices(services);
    random.script = {0.1f};  // the expedition meets an enemy
    // Takes 20 food and 1 of the supplies, so 100 and 3 become 80 and 2 while the prompt is still
    // waiting.
    expedition->OnBuy();
    Frames(1);
    EXPECT_EQ(Count("food"), 80);
    EXPECT_EQ(Count("supplies"), 2);
    ASSERT_TRUE(expedition->LastBattle());
    auto* prompt = dynamic_cast<PromptPopup*>(expedition->LastBattle()->LastPopup());
    ASSERT_NE(prompt, nullptr);
    prompt->OnYesClick();
    Frames(2);
    EXPECT_EQ(expedition->LastBattle()->BattlePopup(), nullptr) << "the battle's popup closed";
    // The reason is shown in a popup of its own, which is the shower's last one.
    InfoPopup* info = expedition->LastBattle()->LastPopup();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->MainText()->GetText().find("could not march"), std::string::npos);
    EXPECT_EQ(Count("food"), 100) << "the cost is given back";
    EXPECT_EQ(Count("supplies"), 3);
    EXPECT_EQ(Count("!archer"), 2);
}

TEST_F(MilitaryTest, APeacefulFindOfNothingSaysSoAndAKnightBringsOneHeirloomLineOnce) {
    host->ShowWindow("MilitaryWindow");
    Frames(1);
    auto* expedition = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(expedition, nullptr);
    expedition->SetCombatServices(services);
    // Shows the find of an expedition that brought one item and returns the newest popup, which is
    // the last in the tree.
    auto popupFor = [&](const std::string& item, float amount) {
        Expedition::Result result;
        result.FoundResources.push_back({item, "", amount, false});
        expedition->ShowExpeditionResources(result);
        Frames(1);
        return root->GetComponentsInChildren<BattleInfoPopup>(false).back();
    };
    // A counter such as "!expeditions" is not a find worth showing, so the popup reads as if
    // nothing was brought.
    BattleInfoPopup* empty = popupFor("!expeditions", 1);
    EXPECT_EQ(empty->MainText()->GetText(), "\nYour expedition returned empty-handed.\n");
    empty->Close();
    Frames(1);

    SetCount("!knight", 1);
    random.script = {0.5f};  // no chance heirloom
    BattleInfoPopup* first = popupFor("wood", 12.345f);
    EXPECT_NE(first->MainText()->GetText().find("Expedition found:"), std::string::npos);
    // This counter remembers the knight's expedition, so a later find gives no second heirloom.
    EXPECT_EQ(Count("!expeditionsWithKnight"), 1) << "the knight's heirloom is granted once";
    // The heirloom comes first and the wood after it.
    ASSERT_EQ(first->Rewards().size(), 2u);
    EXPECT_TRUE(first->Rewards().front().IsThatAHeirloom);
    EXPECT_EQ(first->Rewards().front().Localization, "Heirloom 1");
    EXPECT_FLOAT_EQ(first->Rewards().back().Ammount, 12.34f) << "two places, halves to even";
    Shot("expedition-heirloom.png");
    // Accepting closes the find and shows the heirloom.
    Tap(first->yesButton->GetGameObject());
    Frames(1);
    EXPECT_TRUE(Logged("showing HeirloomRewardPopup"));
    Frames(1);
    // The script has run out, so the draw is 0.5 again; the knight is still there and only the
    // counter has changed.
    BattleInfoPopup* second = popupFor("wood", 3);
    for (const auto& line : second->Rewards()) EXPECT_FALSE(line.IsThatAHeirloom) << "never again";
}

TEST_F(MilitaryTest, TheExpeditionMarkerIsSeenOnlyAfterHalfASecond) {
    // The flag is saved with the player's data, so it is put into a known state first.
    PlayerDataHandler::Instance().PlayerData().ExpeditionUnlockedNewItem = false;
    host->ShowWindow("MilitaryWindow");
    Frames(1);
    auto* expedition = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(expedition, nullptr);
    Seconds(0.3f);
    // Hiding the panel comes before each check: after 0.3 seconds it must leave the flag alone,
    // after 0.6 the flag must be set.
    expedition->GetGameObject().SetActive(false);
    EXPECT_FALSE(PlayerDataHandler::Instance().PlayerData().ExpeditionUnlockedNewItem) << "a glance";
    expedition->GetGameObject().SetActive(true);
    Seconds(0.6f);
    expedition->GetGameObject().SetActive(false);
    EXPECT_TRUE(PlayerDataHandler::Instance().PlayerData().ExpeditionUnlockedNewItem);
}

TEST_F(MilitaryTest, TheSeaPromptListsBothFleetsAndTheTerritoryAndAYesCountsTheExpansion) {
    SetCount("!caravel", 2);
    // Held twice: by its own type for the calls below, and by the fixture, which releases it in
    // TearDown.
    auto sea = std::make_shared<ExpansionBattleShower>(std::make_unique<ExpansionBattleSystem>(services), services);
    shower = sea;
    sea->ShowBattleSelection();
    auto* prompt = dynamic_cast<PromptPopup*>(sea->LastPopup());
    ASSERT_NE(prompt, nullptr);
    const std::string text = prompt->MainText()->GetText();
    // A search backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(text.rfind("\nIf you lose, all your ships will be lost.", 0), 0u) << text;
    EXPECT_NE(text.find("2 Caravel"), std::string::npos) << text;
    EXPECT_NE(text.find("(Power: 4  Structure: 12)"), std::string::npos) << text;
    EXPECT_NE(text.find("Territory protected: "), std::string::npos) << text;
    // Read before the yes, so the check is on the step of one.
    const float expansions = Count("!expansions");
    prompt->OnYesClick();
    Frames(1);
    EXPECT_EQ(Count("!expansions"), expansions + 1);
    EXPECT_NE(sea->BattlePopup(), nullptr);
}

// A step that is known by its id alone; the window name answers with the same text.
class ExpeditionStep final : public Services::ITutorialStep {
public:
    const std::string& Id() const override { return id; }
    const std::string& WindowName() const override { return id; }
    std::string id = "expedition_tutorial";
};

// Tells whoever asks which step is active and does nothing else. Clearing the flag makes it answer
// null, as when no lesson runs, so one object serves both halves of the test.
class ExpeditionTutorial final : public Services::ITutorial {
public:
    void Init() override {}
    void CheckTutorialStage() override {}
    void Update() override {}
    engine::Observable<const Services::ITutorialStep*> StepStarted() const override { return {}; }
    engine::Observable<const Services::ITutorialStep*> StageFinished() const override { return {}; }
    const Services::ITutorialStep* ActiveStep() const override { return active ? &step : nullptr; }
    ExpeditionStep step;
    bool active = true;
};

TEST_F(MilitaryTest, DuringTheExpeditionLessonTheCostsShowAsMetAndTheStartIsOpenWithNothingToPay) {
    for (const char* item : {"!Basicweapons", "!Exploration", "!banner"}) SetCount(item, 1);
    SetCount("food", 0);
    SetCount("supplies", 0);
    ExpeditionTutorial tutorial;
    // Set before the services reach the panel. The lesson is a local object, so this pointer is
    // cleared again at the end of the test.
    services.Tutorial = &tutorial;
    host->ShowWindow("MilitaryWindow");
    Frames(2);
    auto* expedition = root->GetComponentInChildren<ExpeditionHintPanelController>(false);
    ASSERT_NE(expedition, nullptr);
    expedition->SetCombatServices(services);
    // Counts the cost rows written in the colour of a shortage, leaving out rows that are about to
    // be destroyed.
    auto shortRows = [&] {
        int red = 0;
        for (auto* row : expedition->GetGameObject().GetComponentsInChildren<ModificationBuyRuleSetter>(false))
            if (!row->GetGameObject().IsDestroyPending() && row->CountLabel->GetText().find("#7E939E") != std::string::npos)
                ++red;
        return red;
    };
    expedition->FillData();
    Frames(1);
    EXPECT_EQ(shortRows(), 0) << "the lesson's costs show as met";
    EXPECT_TRUE(expedition->_startExpeditionButton->IsInteractable());

    tutorial.active = false;
    // The stock is still zero, and only the end of the lesson has changed. Filling the panel again
    // must now show both costs as short and close the start.
    expedition->FillData();
    Frames(1);
    EXPECT_EQ(shortRows(), 2) << "food and supplies are short";
    EXPECT_FALSE(expedition->_startExpeditionButton->IsInteractable());
    services.Tutorial = nullptr;
}

}  // namespace
