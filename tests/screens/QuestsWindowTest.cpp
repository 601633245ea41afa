// The home window: its quest rows and their claim, the town's buildings by
// rule, and the button that hides the interface.

#include <gtest/gtest.h>

#include "economy/quests/QuestsKeeper.h"
#include "framework/effects/Effect.h"
#include "engine/ui/Screen.h"
#include "framework/localization/Localization.h"
#include "framework/rules/Rule.h"
#include "framework/session/IAges.h"
#include "screens/quests/QuestPresenter.h"
#include "screens/quests/QuestsWindow.h"
#include "ui/lists/ListFixture.h"
#include "ui/root/IUiSound.h"

namespace {

using lists_test::ListTest;

// Test double for the sound service: it only counts calls, so a test can check that a button press
// asked for a click without playing audio.
class Clicks final : public IUiSound {
public:
    void PlayDefaultSound() override { ++plays; }
    int plays = 0;
};

// Adds quests to what the list fixture provides. Quests, rules, effects and inventory counts all
// live in singleton keepers, so the helpers below register data by id, and the code under test
// finds it by those ids.
class QuestsTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // The quest keeper is a singleton, so it is emptied before and after each test; otherwise
        // quests left by one test would appear as extra rows in the next.
        QuestsKeeper::ResetInstance();
    }
    void TearDown() override {
        ListTest::TearDown();
        QuestsKeeper::ResetInstance();
    }

    // Builds one "More" rule. What the fields mean depends on the reader: the town reads `text` as
    // the "ON" or "OFF" to apply and `debug` as the state to return to on a legacy reset, while
    // the framing test puts an age in `id` and a frame name in `resource`. Adding the same id
    // again adds another rule and does not replace the first.
    static void AddRule(const std::string& id, const std::string& resource, float amount, const std::string& text,
                        const std::string& debug = "") {
        auto rule = std::make_shared<Rule>();
        rule->Id = id;
        rule->ResourceId = resource;
        rule->RuleType = "More";
        rule->Amount = amount;
        rule->DescriptionLocId = text;
        rule->DebugDescription = debug;
        RulesKeeper::Instance().Add(rule);
        // The inventory counts only what the resource table knows.
        if (!ResourcesKeeper::Instance().GetById(resource)) AddResource(resource);
    }
    // `kind` tells the two sides of a quest apart: "Equal" marks the amount asked for, "Add" an
    // amount paid out on the claim.
    static void AddEffect(const std::string& id, const std::string& target, float amount, const std::string& kind) {
        auto effect = std::make_shared<Effect>();
        effect->Id = id;
        effect->TargetId = target;
        effect->TargetAttribute = "Count";
        effect->ResultType = kind;
        effect->TargetAmount = amount;
        EffectsKeeper::Instance().Add(effect);
    }
    // A quest asking for `count` of `need`, paying `reward`, shown once `after` is claimed.
    static void AddQuest(const std::string& id, int number, const std::string& need, float count,
                         const std::string& reward, float amount, const std::string& after = "") {
        auto row = AddModification(id, static_cast<float>(number), "Quests");
        row->ActivationEffectId = id + "_effect";
        row->DescriptionLocId = id + "_des";
        row->IconId = id + "_ico";
        if (!after.empty()) {
            // The rule watches the other quest's "!" flag. That flag is added only by a claim, so
            // finishing the earlier quest is not enough to show this one.
            row->ActivationRuleId = id + "_shown";
            AddRule(id + "_shown", "!" + after, 0, "");
        }
        AddEffect(row->ActivationEffectId, need, count, "Equal");
        AddEffect(row->ActivationEffectId, reward, amount, "Add");
        // The quest's own flag is paid along with the reward. Holding one "!id" is what marks the
        // quest as claimed, keeps it out of the list and opens the quests whose rule watches it.
        AddEffect(row->ActivationEffectId, "!" + id, 1, "Add");
        auto place = std::make_shared<Quests>();
        place->Id = id;
        place->QuestNumber = std::to_string(10 + number);
        // Lower numbers get a higher priority: quest 1 has 99, quest 2 has 98, so they are listed
        // in the order of their numbers.
        place->Priority = 100.0f - number;
        QuestsKeeper::Instance().Add(place);
        // All three ids must be in the resource table, the flag included, or the inventory would
        // not count them and a claim would leave no trace.
        AddResource(reward);
        AddResource(need);
        AddResource("!" + id);
    }

    // The list under a root with the shared right half beside it.
    QuestListCreator& MakeQuestList() {
        // `content` is filled in by this call. Rows and RowIds dereference it, so a test must call
        // MakeQuestList before either of them.
        QuestListCreator& list = MakeList<QuestListCreator>(content);
        // The label paths begin with "Left/" although the component sits on Left itself: they are
        // written from the row's root, not from the object that holds the field.
        list.ElementPrefab = ParseTemplate(R"({"name": "Row", "rect": {"sizeDelta": [160, 160]}, "components": [
            {"class": "Button"},
            {"class": "QuestSetter", "fields": {"leftSide": "Left", "rowButton": ""}}],
            "children": [{"name": "Left", "components": [{"class": "QuestLeftSide", "fields": {
                "iconImage": "Left/Icon", "completeQuestText": "Left/Done", "processQuestText": "Left/Progress"}}],
              "children": [{"name": "Icon", "components": [{"class": "Image"}]},
                           {"name": "Done", "components": [{"class": "Text"}]},
                           {"name": "Progress", "components": [{"class": "Text"}]}]}]})");
        engine::GameObject& side = engine::GameObject::Create("Right", &list.GetGameObject());
        side.AddComponent<engine::RectTransform>();
        right = &side.AddComponent<QuestRightSide>();
        for (const char* name : {"Description", "Reward", "Claim"}) {
            engine::GameObject& child = engine::GameObject::Create(name, &side);
            child.AddComponent<engine::RectTransform>();
            child.AddComponent<engine::Text>();
        }
        // The indices follow the order of names in the loop above: 0 is Description, 1 Reward, 2
        // Claim. Reordering that list would put texts on the wrong labels without a compile error.
        right->descriptionText = side.GetChild(0)->GetComponent<engine::Text>();
        right->rewardText = side.GetChild(1)->GetComponent<engine::Text>();
        right->claimButtonText = side.GetChild(2)->GetComponent<engine::Text>();
        // The half starts closed, so that a test can see the first tap open it.
        side.SetActive(false);
        list.rightSide = right;
        return list;
    }
    // Collects the rows in hierarchy order, inactive ones included. A destroyed object stays in
    // the tree until the engine removes it, so rows already marked for destruction are skipped;
    // without that a claimed quest could still be counted.
    std::vector<QuestSetter*> Rows() const {
        std::vector<QuestSetter*> rows;
        for (auto* row : content->GetComponentsInChildren<QuestSetter>(true))
            if (!row->GetGameObject().IsDestroyPending()) rows.push_back(row);
        return rows;
    }
    // A row has two labels and shows one at a time: the progress label while the quest is open,
    // the complete label once it can be claimed. This returns the text of the one the player would
    // see.
    static std::string Progress(QuestSetter& row) {
        return row.leftSide->processQuestText->GetGameObject().ActiveSelf() ? row.leftSide->processQuestText->GetText()
                                                                            : row.leftSide->completeQuestText->GetText();
    }
    // The ids come in the order the rows stand in, so comparing the result with a vector checks
    // the sorting as well as the membership.
    std::vector<std::string> RowIds() const {
        std::vector<std::string> ids;
        for (auto* row : Rows()) ids.push_back(row->GetResultObject()->Id);
        return ids;
    }

    // Null until MakeQuestList has run, like `right` below.
    engine::GameObject* content = nullptr;
    QuestRightSide* right = nullptr;
};

TEST_F(QuestsTest, RowsShowTheOpenQuestsInOrderWithTheirProgressAndTheClaimPaysOnce) {
    // Priorities are 99, 98 and 97. The farm quest would come second, but its rule needs the
    // "!q_house" flag, so only the first and third quests are open at the start.
    AddQuest("q_house", 1, "!house", 2, "wood", 15);
    AddQuest("q_farm", 2, "!farmer", 1, "food", 20, "q_house");
    AddQuest("q_mill", 3, "!mill", 1, "stone", 5);
    QuestListCreator& list = MakeQuestList();
    list.Refresh();
    Frames(1);

    // Highest priority first; the farm quest waits for the house quest.
    ASSERT_EQ(RowIds(), (std::vector<std::string>{"q_house", "q_mill"}));
    // This reference is used again after the next refresh, so the test also relies on a row that
    // is still open being kept, not built anew.
    QuestSetter& house = *Rows()[0];
    EXPECT_FALSE(house.IsReadyToUse());
    EXPECT_EQ(Progress(house), "<color=#9FBCD7FF>0</color>/<color=#2E2E2E>2</color>");

    // A tap opens the shared half beside the row; a second tap closes it.
    house.Tapped();
    ASSERT_TRUE(right->GetGameObject().ActiveSelf());
    EXPECT_EQ(right->CurrentQuestSetter(), &house);
    // No localization rows are added in this test, so a text appears as its own id; the claim
    // button's title below works the same way.
    EXPECT_EQ(right->descriptionText->GetText(), "q_house_des");
    EXPECT_TRUE(right->IsResourceReward);
    EXPECT_EQ(right->RewardResourceAmount, 15);
    EXPECT_EQ(right->claimButtonText->GetText(), "<color=#7991a1>0/</color><color=#7991a1>2</color>");

    // Claiming an unfinished quest pays nothing and keeps the row.
    right->ClaimButtonPressed();
    Frames(1);
    // The half was open on the right quest, so what stops the payment is the unfinished count, 0
    // of 2, and not a missing selection.
    EXPECT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 0);
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"q_house", "q_mill"}));

    // Two houses bring the count to the 2 the quest asks for. The row learns of it through the
    // refresh that follows.
    InventoryKeeper::Instance().Add("!house", 2);
    list.Refresh();
    Frames(1);
    ASSERT_TRUE(house.IsReadyToUse());
    EXPECT_EQ(Progress(house), "<color=#FAFAFA>2/</color><color=#FAFAFA>2</color>");

    int claims = 0;
    // The signal is static and outlives the test, while the lambda holds a reference to the local
    // `claims`. It has to be removed before the function returns, or a later claim would write to
    // a dead variable.
    auto listener = QuestRightSide::OnClaimButtonPressed().AddListener([&] { ++claims; });
    // The open half followed the row: it now offers the claim.
    ASSERT_EQ(right->CurrentQuestSetter(), &house);
    EXPECT_EQ(right->claimButtonText->GetText(), "<color=#FFFFFF>Claim_title_loc</color>");
    // After this claim q_farm stands behind q_mill although its priority is higher, 98 against 97:
    // the row already on screen keeps its place and the newly opened quest is put after it.
    right->ClaimButtonPressed();
    Frames(1);
    QuestRightSide::OnClaimButtonPressed().RemoveListener(listener);

    EXPECT_EQ(claims, 1);
    EXPECT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 15);
    // This single flag explains both changes in the list: it takes q_house out and satisfies the
    // rule of q_farm.
    EXPECT_EQ(InventoryBridge::Instance().GetCountOf("!q_house"), 1);
    EXPECT_FALSE(right->GetGameObject().ActiveSelf());
    // The claimed quest leaves and the one it unlocked comes in.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"q_mill", "q_farm"}));

    // The half no longer points at the gone row: a late press does nothing.
    right->ClaimButtonPressed();
    list.Refresh();
    Frames(1);
    // A second payment would have made this 30.
    EXPECT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 15);
}

// A quest whose only pay is its own flag names the quests it opens instead.
TEST_F(QuestsTest, AQuestWithoutGoodsToPayCountsTheQuestsItOpens) {
    // The reward text is put together from localized words, so both need an English row here for
    // the sentence checked below.
    for (const auto& [id, text] : {std::pair{"NextReward_title_loc", "Next reward"}, std::pair{"Quests_title_loc", "Quests"}}) {
        auto row = std::make_shared<Localization>();
        row->Id = id;
        row->Language = "en";
        row->Text = text;
        LocalizationKeeper::Instance().Add(row);
    }
    // The reward is itself a "!" id, so this quest pays no goods the player could be shown. Two
    // later quests wait for "!q_gate", which gives the count of 2; nothing waits for q_road, which
    // gives 0.
    AddQuest("q_gate", 1, "!house", 1, "!gate_token", 1);
    AddQuest("q_road", 2, "!farmer", 1, "!road_token", 1);
    AddQuest("q_left", 3, "!mill", 1, "wood", 5, "q_gate");
    AddQuest("q_right", 4, "!mill", 1, "wood", 5, "q_gate");
    QuestListCreator& list = MakeQuestList();
    list.Refresh();
    Frames(1);
    // q_left and q_right are counted as openable later but have no row yet, because q_gate is
    // unclaimed.
    ASSERT_EQ(RowIds(), (std::vector<std::string>{"q_gate", "q_road"}));

    Rows()[0]->Tapped();
    EXPECT_FALSE(right->IsResourceReward);
    EXPECT_EQ(right->rewardText->GetText(), "Next reward:\n2 Quests");
    // Tapping another row while the half is open moves the half to that row; it does not have to
    // be closed first.
    Rows()[1]->Tapped();
    EXPECT_EQ(right->rewardText->GetText(), "Next reward:\n0 Quests");
}

// Seven quests are added and q2 is already claimed, so six are open and the limit of five cuts off
// q7. A claimed quest does not use up a place: q6 still gets in.
TEST_F(QuestsTest, AtMostFiveRowsAndClaimedQuestsNeverComeBack) {
    for (int i = 1; i <= 7; ++i) AddQuest("q" + std::to_string(i), i, "!thing", 1, "wood", 1);
    // The flag is set directly, without a claim, as if the quest had been finished earlier; the
    // list has only the inventory to go by.
    InventoryKeeper::Instance().Add("!q2", 1);
    QuestListCreator& list = MakeQuestList();
    list.Refresh();
    Frames(1);
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"q1", "q3", "q4", "q5", "q6"}));
}

// --- the town picture ----------------------------------------------------------

class TownTest : public QuestsTest {
protected:
    // Plain pointers to objects the engine owns; they are good only while the window's object
    // exists.
    struct Town {
        QuestsWindow* window;
        engine::GameObject* images;
    };
    // Builds a window with one image per entry, where the name of the image is the id its rules
    // are found by and `shown` is the state the scene starts with. The window is returned
    // inactive: the caller adds whatever else it needs and then activates it.
    Town MakeTown(std::initializer_list<std::pair<const char*, bool>> buildings) {
        engine::GameObject& root = engine::GameObject::Create("QuestsWindow");
        root.AddComponent<engine::RectTransform>();
        // Inactive from the start, so that the window's activation code does not run before its
        // fields are set.
        root.SetActive(false);
        engine::GameObject& images = engine::GameObject::Create("Images", &root);
        images.AddComponent<engine::RectTransform>();
        for (const auto& [name, shown] : buildings) {
            engine::GameObject& building = engine::GameObject::Create(name, &images);
            building.AddComponent<engine::RectTransform>();
            building.AddComponent<engine::Image>().SetEnabled(shown);
        }
        auto& window = root.AddComponent<QuestsWindow>();
        window.imagesRoot = engine::RectTransform::Of(images);
        window.Profile = &profile;
        window.Sound = &clicks;
        return {&window, &images};
    }
    // Reads whether the image is enabled, not whether its object is active, because the rules
    // switch the image. An unknown name records a failure; returning false alone would let a
    // misspelt name pass as a hidden building.
    static bool Shown(engine::GameObject& images, const std::string& name) {
        for (int i = 0; i < images.ChildCount(); ++i)
            if (images.GetChild(i)->Name() == name) return images.GetChild(i)->GetComponent<engine::Image>()->Enabled();
        ADD_FAILURE() << name;
        return false;
    }

    // Keeps the two profile flags in memory. The window reads and clears the prestige flag, the
    // old man sets and clears the intro flag, and the tests look at the fields directly.
    class Flags final : public IHomeProfile {
    public:
        bool PrestigeGained() const override { return prestige; }
        void SetPrestigeGained(bool value) override { prestige = value; }
        bool StartIntro() const override { return intro; }
        void SetStartIntro(bool value) override { intro = value; }
        bool prestige = false;
        bool intro = false;
    };
    Flags profile;
    Clicks clicks;
};

TEST_F(TownTest, BuildingsSwitchByTheirRulesTheLastApplyingRuleDeciding) {
    // Farm: on at one farmer. Hut: off once the first house stands, a rule that
    // does not apply leaves it. Tower: on at 3 houses, off again at 5.
    AddRule("Farm", "!farmer", 1, "ON");
    AddRule("Hut", "!house", 1, "OFF");
    // No case reaches nine houses, so this rule never applies. It checks that a failing "ON" rule
    // does not switch the building by itself.
    AddRule("Hut", "!house", 9, "ON");
    AddRule("Tower", "!house", 3, "ON");
    AddRule("Tower", "!house", 5, "OFF");
    // Its text is neither "ON" nor "OFF", so it must decide nothing. At 5 houses all three tower
    // rules apply and this one comes last, yet the tower goes off by the rule before it.
    AddRule("Tower", "!house", 4, "a note");
    auto town = MakeTown({{"Farm", false}, {"Hut", true}, {"Tower", false}, {"Well", true}});
    town.window->GetGameObject().SetActive(true);
    // The three rules must be kept side by side under one id; if a later one replaced an earlier
    // one, the cases below would test something else.
    ASSERT_EQ(RulesKeeper::Instance().GetAllById("Tower").size(), 3u);
    ASSERT_EQ(town.window->BuildingsImages().size(), 4u);

    struct Case {
        float houses, farmers;
        bool farm, hut, tower;
    };
    // The order matters, because one window goes through all cases and a rule that does not apply
    // leaves the image alone. The case with no houses has to come first, while the hut still has
    // its scene state; after the first house it stays off.
    const Case cases[] = {
        {0, 0, false, true, false}, {1, 0, false, false, false}, {3, 1, true, false, true},
        {4, 1, true, false, true},  {5, 1, true, false, false},
    };
    for (const Case& c : cases) {
        // Add takes a change, not a total, so the difference to the current count is added: going
        // from 1 house to 3 adds 2.
        InventoryKeeper::Instance().Add("!house", c.houses - InventoryBridge::Instance().GetCountOf("!house"));
        InventoryKeeper::Instance().Add("!farmer", c.farmers - InventoryBridge::Instance().GetCountOf("!farmer"));
        town.window->UpdateWindow();
        SCOPED_TRACE(c.houses);
        EXPECT_EQ(Shown(*town.images, "Farm"), c.farm);
        EXPECT_EQ(Shown(*town.images, "Hut"), c.hut);
        EXPECT_EQ(Shown(*town.images, "Tower"), c.tower);
        EXPECT_TRUE(Shown(*town.images, "Well"));  // no rule: as the scene made it
    }
}

TEST_F(TownTest, ALegacyResetPutsTheTownBackAsItBeganWithoutTestingCounts) {
    // The fourth text is what the building falls back to on a legacy reset, the third what it
    // becomes when the rule applies.
    AddRule("Farm", "!farmer", 1, "ON", "OFF");
    AddRule("Hut", "!farmer", 1, "OFF", "ON");
    InventoryKeeper::Instance().Add("!farmer", 1);
    auto town = MakeTown({{"Farm", true}, {"Hut", false}});
    town.window->GetGameObject().SetActive(true);
    ASSERT_TRUE(Shown(*town.images, "Farm"));

    // The farmer is still in the inventory, so the rules on their own would keep the farm on. That
    // it goes off shows the reset does not look at counts.
    profile.prestige = true;
    town.window->UpdateWindow();
    // The update uses the flag up; if it stayed set, the next update would reset the town again
    // instead of applying the rules.
    EXPECT_FALSE(profile.prestige);
    EXPECT_FALSE(Shown(*town.images, "Farm"));
    EXPECT_TRUE(Shown(*town.images, "Hut"));
    // The next look applies the rules again.
    town.window->UpdateWindow();
    EXPECT_TRUE(Shown(*town.images, "Farm"));
}

TEST_F(TownTest, HidingTheInterfaceHidesTheBarsAndTheQuestsAndBringsThemBack) {
    auto town = MakeTown({});
    engine::GameObject& root = town.window->GetGameObject();
    // Makes the parts under the still inactive root, so that they are all wired before the window
    // starts.
    auto child = [&](const char* name) -> engine::GameObject& {
        engine::GameObject& made = engine::GameObject::Create(name, &root);
        made.AddComponent<engine::RectTransform>();
        return made;
    };
    engine::GameObject& bar = child("TabBar");
    engine::GameObject& top = child("TopBar");
    engine::GameObject& quests = child("Quests");
    engine::GameObject& stats = child("Stats");
    town.window->navigationRoot = &bar;
    town.window->topBarRoot = &top;
    town.window->questsWindow = &quests;
    town.window->statisticsWindow = &stats;
    root.SetActive(true);
    ASSERT_TRUE(town.window->isShowing);

    town.window->OnShowHideButtonClicked();
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_FALSE(top.ActiveSelf());
    EXPECT_FALSE(quests.ActiveSelf());
    EXPECT_FALSE(stats.ActiveSelf());
    town.window->OnShowHideButtonClicked();
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_TRUE(top.ActiveSelf());
    EXPECT_TRUE(quests.ActiveSelf());
    // The statistics window is closed by hiding but not reopened by showing, unlike the other
    // three parts.
    EXPECT_FALSE(stats.ActiveSelf());
    // One sound for each press, for hiding and for showing.
    EXPECT_EQ(clicks.plays, 2);
}

TEST_F(TownTest, TheOldManHidesTheQuestsWhileHeWalksInAndLeavesByRule) {
    auto town = MakeTown({});
    engine::GameObject& root = town.window->GetGameObject();
    engine::GameObject& quests = engine::GameObject::Create("Quests", &root);
    engine::GameObject& man = engine::GameObject::Create("OldMan", &root);
    auto& oldMan = man.AddComponent<Intro_OldMan>();
    oldMan.Profile = &profile;
    town.window->questsWindow = &quests;
    town.window->intro_OldMan = &oldMan;
    // The rule is found by this fixed id; the object itself is called "OldMan", so its name plays
    // no part.
    AddRule("Intro_OldMan", "quests_start", 1, "OFF");
    root.SetActive(true);

    // Only the window was given the quests object, so the checks below show that the walk and its
    // end reach the window as well as the profile flag.
    oldMan.StartWalking();
    EXPECT_TRUE(profile.intro);
    EXPECT_FALSE(quests.ActiveSelf());
    oldMan.StartTalking();
    EXPECT_FALSE(profile.intro);
    EXPECT_TRUE(quests.ActiveSelf());
    // He stays after talking because no "quests_start" is held yet and his rule does not apply.
    EXPECT_TRUE(man.ActiveSelf());

    InventoryKeeper::Instance().Add("quests_start", 1);
    town.window->UpdateWindow();
    // For him "OFF" deactivates the whole object, where a building only has its image disabled.
    EXPECT_FALSE(man.ActiveSelf());
}

// Reports one age and ignores change handlers, so nothing updates the frame by itself and the test
// calls UpdateViewSize.
class FixedAge final : public Session::IAges {
public:
    uint64_t AddAgeChanged(AgeChangedHandler) override { return 0; }
    void RemoveAgeChanged(uint64_t) override {}
    void Init() override {}
    std::string CurrentAgeId() const override { return id; }
    std::string id;
};

// The age's rule names the frame; a screen of the usual 16:9 shape takes its "_usual" row.
TEST_F(TownTest, TheTownIsFramedForTheAgeAndTheScreensShape) {
    // The screen size is global, so it is saved here and restored at the end. The loop uses EXPECT
    // and not ASSERT, which would return early and leave the wrong size for later tests.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    AddRule("!bronze_age", "Frame_Age2", 0, "");
    AddRule("!iron_age", "Frame_Age4plus", 0, "");
    struct Case {
        int width, height;
        const char* age;
        bool usual;
        float scale, anchorX, anchorYMin, anchorYMax;
    };
    // 1920 / 1080 is 16:9 and takes the usual frame; 2340 / 1080 is about 2.17 and does not. The
    // last case expects scale 1 and the anchors the view is given below, so the frame is left as
    // it was.
    for (const Case& c : {Case{1080, 1920, "!bronze_age", true, 0.405f, 0.3f, 0, 0.88f},
                          Case{1080, 2340, "!iron_age", false, 0.32f, -0.1f, 0.05f, 1},
                          Case{1080, 1920, "", true, 1, 0.2f, 0.1f, 0.9f}}) {
        SCOPED_TRACE(std::to_string(c.height) + " " + c.age);
        // The size is set before the window is activated, since its aspect flag is checked right
        // after that.
        engine::Screen::SetSize(c.width, c.height);
        auto town = MakeTown({});
        engine::GameObject& view = engine::GameObject::Create("View", &town.window->GetGameObject());
        auto& rect = view.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0.2f, 0.1f});
        // The right anchor of 0.7 is expected unchanged in all three cases: a frame moves the
        // left, bottom and top edges only.
        rect.SetAnchorMax({0.7f, 0.9f});
        FixedAge age;
        age.id = c.age;
        town.window->viewRoot = &rect;
        town.window->Ages = &age;
        town.window->GetGameObject().SetActive(true);
        EXPECT_EQ(town.window->useUsusalAspect, c.usual);

        town.window->UpdateViewSize();
        EXPECT_FLOAT_EQ(rect.LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(rect.LocalScale().z, 1);
        EXPECT_FLOAT_EQ(rect.AnchorMin().x, c.anchorX);
        EXPECT_FLOAT_EQ(rect.AnchorMin().y, c.anchorYMin);
        EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0.7f);
        EXPECT_FLOAT_EQ(rect.AnchorMax().y, c.anchorYMax);
        // `age` is a local of this loop pass, so the window lets go of it before being destroyed.
        // The frame after that completes the destruction before the next pass builds another
        // window.
        town.window->Ages = nullptr;
        engine::Destroy(&town.window->GetGameObject());
        Frames(1);
    }
    engine::Screen::SetSize(width, height);
}

// Sits on the same object as a presenter and counts the results it is handed.
class CountingProcessor final : public engine::Component, public IQueryResultProcessor {
public:
    void ProcessQueryResult(const UIQueryResult&, UIPresenter*) override { ++results; }
    int results = 0;
};

// A legacy reset refreshes ordinary lists even when hidden, but not the quest
// list, whose rows the home window clears and refills itself.
TEST_F(QuestsTest, AReplacedInventoryLeavesTheQuestListToTheHomeWindow) {
    // Makes a counter and one of the two presenters on an inactive object, so that the moment is
    // set before the presenter starts.
    auto make = [](bool quests) -> CountingProcessor& {
        engine::GameObject& go = engine::GameObject::Create(quests ? "QuestPresenter" : "UIPresenter");
        go.SetActive(false);
        auto& processor = go.AddComponent<CountingProcessor>();
        UIPresenter& presenter = quests ? go.AddComponent<QuestPresenter>() : go.AddComponent<UIPresenter>();
        presenter.Moment = ProcessQueryMoment::AtUpdate;
        go.SetActive(true);
        return processor;
    };
    CountingProcessor& plain = make(false);
    CountingProcessor& quests = make(true);
    // No frame runs before the checks, so the ordinary presenter has to answer within the signal
    // itself.
    InventoryBridge::Instance().OnChangeAll.OnNext(engine::Unit{});
    EXPECT_EQ(plain.results, 1);
    EXPECT_EQ(quests.results, 0);
}

}  // namespace
