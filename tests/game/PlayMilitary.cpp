// The kingdom takes up arms: the lumber mill's quest, basic weapons open the
// military and with it the chests, a chest opened by an ad, exploration, a
// banner, archers and supplies, an expedition won and one lost with the
// troops bought back.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/chests/ChestRepository.h"
#include "engine/di/Container.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/chests/ChestScreens.h"
#include "screens/crafting/CraftingWindow.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/panel/HintPanelController.h"
#include "screens/technologies/NewTechPopup.h"
#include "tests/game/KingdomPlay.h"
#include "ui/popups/PromptPopup.h"

namespace kingdom_play {

// Buys one technology through its tab and insists on the popup that follows, closing it before
// returning so that it does not cover the next window. A failed ASSERT leaves only this function,
// not its caller, which is why callers test HasFatalFailure() after each call.
void KingdomPlayTest::Research(const std::string& technology, const std::string& shotName) {
    ASSERT_TRUE(WaitUntil([&] { return Affordable(technology); }, 3600)) << technology << " never became affordable";
    ASSERT_NE(OpenTab("Tech", "TechnologiesWindow"), nullptr);
    // Invest leaves the same window on its Trees tab, so the Research tab is chosen anew each
    // time.
    Tap(std::string(Host) + "TechnologiesWindow/Body/Tabs/Research");
    EXPECT_EQ(BuyInWindow("Tech", "TechnologiesWindow", "TechHintPanel", technology), technology);
    Frames(20);
    auto* popup = engine::FindObjectOfType<NewTechPopup>();
    ASSERT_NE(popup, nullptr) << "no new-technology popup for " << technology;
    if (!shotName.empty()) Shot(shotName);
    TapObject(popup->okButton->GetGameObject(), 10);
    EXPECT_EQ(engine::FindObjectOfType<NewTechPopup>(), nullptr);
}

// Spends knowledge on a tree one tap at a time until its counter reaches upTo. That is a total,
// not an addition: 50 here and 500 in PlaySeaAndLeaders invest the remaining 450 or so the second
// time. A tree already there is left alone, and the last step may overshoot: from 45 with a step
// of 10, it ends at 55.
void KingdomPlayTest::Invest(const std::string& tree, float upTo) {
    // The tree's panel stays open while the knowledge comes in, as a player would leave it.
    HintPanelController* panel = nullptr;
    // The bare tree id names the row that is bought; with "!" in front it names the counter of
    // what has been invested so far.
    while (Count("!" + tree) < upTo) {
        ASSERT_TRUE(WaitUntil([&] { return Affordable(tree); }, 3600)) << "no knowledge to invest in " << tree;
        // The wait lets the game run on, so the panel may have closed or changed its row since the
        // last tap. The checks go from pointer to visibility to shown row, so nothing null is
        // dereferenced before the ids are compared.
        if (!panel || !panel->GetGameObject().ActiveInHierarchy() || !panel->ShowedModification() ||
            panel->ShowedModification()->Id != tree) {
            engine::GameObject* window = OpenTab("Tech", "TechnologiesWindow");
            ASSERT_NE(window, nullptr);
            Tap(std::string(Host) + "TechnologiesWindow/Body/Tabs/Trees");
            panel = OpenPanel(*window, "TreeHintPanel", tree);
            ASSERT_NE(panel, nullptr);
        }
        // Both counts are read after the wait and right before the tap, so only one frame of
        // income can slip in. Knowledge gets slack for that, while the invested counter must match
        // its step.
        const float invested = Count("!" + tree);
        const float knowledge = Count("knowledge");
        TapObject(*Descendant(panel->GetGameObject(), "Buy"), 1);
        EXPECT_FLOAT_EQ(Count("!" + tree), invested + Change(tree, "!" + tree));
        EXPECT_NEAR(Count("knowledge"), knowledge + Change(tree, "knowledge"), Slack("knowledge"));
    }
}

// Taps a recipe's buy button the given number of times, waiting for the goods before each tap. The
// argument counts taps, not crafts: 3 taps with 2 crafts per tap make between 3 and 6, so callers
// needing an exact amount must loop on Count.
void KingdomPlayTest::Craft(const std::string& recipe, int taps) {
    engine::GameObject* window = OpenTab("Crafting", "CraftingWindow");
    ASSERT_NE(window, nullptr);
    HintPanelController* panel = OpenPanel(*window, "CraftingHintPanel", recipe);
    ASSERT_NE(panel, nullptr);
    const int crafts = CraftingHintController::CraftsPerTap();
    for (int i = 0; i < taps; ++i) {
        ASSERT_TRUE(WaitUntil([&] { return Affordable(recipe); }, 1800)) << "nothing to craft " << recipe << " from";
        // Change amounts are signed, with ingredients negative. The last entry is taken as the
        // product, so a recipe row has to list what it makes after what it uses.
        const auto changes = Changes(recipe);
        std::map<std::string, float> before;
        for (const auto& [target, change] : changes) before[target] = Count(target);
        TapObject(*Descendant(panel->GetGameObject(), "Buy"), 1);
        // One tap crafts as often as the workbenches allow and the goods last: at least once.
        const std::string made = changes.back().first;
        // The number of crafts is worked out from the product: 4 before, 10 after and 2 per craft
        // give 3. An ingredient with a change of -5 must then have fallen by 15, within its slack.
        const float times = (Count(made) - before[made]) / Change(recipe, made);
        EXPECT_GE(times, 1) << recipe;
        EXPECT_LE(times, crafts) << recipe;
        for (const auto& [target, change] : changes) {
            if (change < 0) {
                EXPECT_NEAR(Count(target), before[target] + times * change, Slack(target)) << recipe << " " << target;
            }
        }
    }
}

// Sets out, accepts the fight and waits for its end; true means the battle finished, whether won
// or lost. It returns bool, so it uses EXPECT with early returns where void methods use ASSERT. It
// leaves the given chance installed on return, and the caller must put its own source back.
bool KingdomPlayTest::FightExpedition(engine::IRandomSource& chance, const std::string& shotName) {
    engine::GameObject* window = OpenTab("Military", "MilitaryWindow");
    if (!window) return false;
    auto* panel = window->GetComponentInChildren<ExpeditionHintPanelController>();
    EXPECT_NE(panel, nullptr);
    if (!panel || !ScrollIntoView(panel->_startExpeditionButton->GetGameObject())) return false;
    // The expedition's food comes in while the player waits.
    EXPECT_TRUE(WaitUntil([&] { return panel->_startExpeditionButton->IsInteractable(); }, 1800))
        << "the expedition cannot set out: " << panel->_requirementsText->GetText();
    Shot(shotName + "-military");
    // Installed only after the wait for food, so that draws made while waiting still come from the
    // former source and the script begins with the expedition itself.
    engine::Random::SetCurrent(&chance);
    TapObject(panel->_startExpeditionButton->GetGameObject(), 5);
    // No battle at all and a last popup of another kind both give null here, so the one check
    // below covers both.
    auto* prompt = panel->LastBattle() ? dynamic_cast<PromptPopup*>(panel->LastBattle()->LastPopup()) : nullptr;
    EXPECT_NE(prompt, nullptr) << "the expedition met no enemy";
    if (!prompt) return false;
    TapObject(prompt->_yesButton->GetGameObject(), 5);
    BattleInfoPopup* popup = panel->LastBattle()->BattlePopup();
    EXPECT_NE(popup, nullptr) << "no battle popup";
    if (!popup) return false;
    Shot(shotName);
    // The outcome can be settled while rounds are still being shown. Both conditions must hold
    // before callers look at the popup's result, its rewards or the offer to reclaim troops.
    const bool over = RunUntil([&] {
        return panel->LastBattle()->Battle().Finished() && !panel->LastBattle()->RoundsRunning();
    }, 600);
    EXPECT_TRUE(over) << "the battle never ended";
    return over;
}

void KingdomPlayTest::PlayMilitary() {
    // The lumber mill finishes its quest.
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "lumbermill", 1800);
    ClaimQuest("quest_lumbermill");
    if (HasFatalFailure()) return;

    // Basic weapons open the military; from then on chests come to the home window.
    Research("Basicweapons", "21-basic-weapons");
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Military_tab"), 1);

    // A regular chest shows before its longest delay is out, and an ad opens it.
    {
        ASSERT_NE(OpenTab("Quests", "QuestsWindow"), nullptr);
        ChestPresenter* presenter = nullptr;
        // The delay comes from the chest data, so the wait below follows a change there, with 10
        // to spare.
        const float longest = bootstrap->Container()->Resolve<ChestRepository>().GetChestByType(ChestTypes::regular)
                                  ->AppearingTimeInSeconds;
        ASSERT_TRUE(WaitUntil([&] {
            for (auto* shown : engine::FindObjectsOfType<ChestPresenter>())
                if (shown->_chestType == ChestTypes::regular && shown->IsShown()) presenter = shown;
            return presenter != nullptr;
        }, longest + 10)) << "no regular chest on the home window";
        Shot("22-chest");
        TapObject(presenter->_button->GetGameObject());
        auto* offer = engine::FindObjectOfType<RegularChestSelectionPopup>();
        ASSERT_NE(offer, nullptr) << "the chest offered nothing";
        Shot("23-chest-offer");
        const int ads = ad.played;
        TapObject(offer->_openChestButton->GetGameObject());
        EXPECT_EQ(ad.played, ads + 1);
        RewardPopup* reward = nullptr;
        // Waiting for the popup alone is not enough: with no lines spawned yet, the loop below
        // would check nothing, and an inactive accept button could not be tapped.
        ASSERT_TRUE(RunUntil([&] {
            reward = engine::FindObjectOfType<RewardPopup>();
            return reward && reward->_acceptRewardsButton->GetGameObject().ActiveInHierarchy() &&
                   !reward->Spawned().empty();
        }, 10)) << "no reward popup after the ad";
        Frames(30);
        Shot("24-chest-rewards");
        // Each line names a reward of the data; accepting pays what its row gives.
        std::map<std::string, float> expected;
        // A line shows only a localized name, so its row is found by localizing the names of the
        // ChestReward rows. Without a break the last match wins, so two rows sharing a name would
        // be confused.
        for (const auto& line : reward->Spawned()) {
            ASSERT_TRUE(line);
            auto* info = line->GetComponent<RewardInfoPresenter>();
            ASSERT_NE(info, nullptr);
            const std::string name = info->_itemName->GetText();
            std::shared_ptr<Modification> row;
            for (const auto& candidate : ModificationsKeeper::Instance())
                if (candidate->ModificationType == "ChestReward" &&
                    LocalizationKeeper::Instance().Localize(candidate->NameLocId) == name)
                    row = candidate;
            ASSERT_TRUE(row) << "no chest reward is called " << name;
            // Several lines may pay the same target, so amounts are added up: 10 and 5 of one good
            // are expected as 15.
            for (const auto& [target, change] : Changes(row->Id)) expected[target] += change;
        }
        std::map<std::string, float> before;
        for (const auto& [target, change] : expected) before[target] = Count(target);
        TapObject(reward->_acceptRewardsButton->GetGameObject(), 1);
        for (const auto& [target, change] : expected)
            EXPECT_NEAR(Count(target), before[target] + change, 1.0f) << "the chest's " << target;
        Frames(20);
        EXPECT_EQ(engine::FindObjectOfType<RewardPopup>(), nullptr);
    }

    // Exploration, after fifty knowledge in the military tree.
    Invest("Military", 50);
    Research("Exploration");
    if (HasFatalFailure()) return;

    // The banner, one archer and three crates of supplies.
    EarnAndBuy("Military", "MilitaryWindow", "MilitaryHintPanel", "banner", 1800, "25-military");
    EarnAndBuy("Military", "MilitaryWindow", "MilitaryHintPanel", "archer", 1800);
    if (HasFatalFailure()) return;
    Craft("craft_plank", 3);
    Craft("craft_supplies", 3);
    if (HasFatalFailure()) return;

    // Lost: a lone archer, reloading after the first volley, against the largest band chance allows;
    // diamonds buy the archer back.
    {
        // Chance turns each blow: the archer's weakest, the enemy's hardest.
        ScriptedChance high({0, 1, 1, 0});
        const float archers = Count("!archer");
        const bool fought = FightExpedition(high, "26-battle");
        // Put back before any ASSERT can leave the block, since the scripted chance is a local
        // that would be destroyed while still installed.
        engine::Random::SetCurrent(&random);
        ASSERT_TRUE(fought);
        auto* panel = engine::FindObjectOfType<ExpeditionHintPanelController>();
        BattleInfoPopup* popup = panel->LastBattle()->BattlePopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(panel->LastBattle()->Battle()._isLoose) << popup->MainText()->GetText();
        ReclaimTroopsPopup* reclaim = popup->reclaimPopup.Get();
        ASSERT_TRUE(reclaim && reclaim->GetGameObject().ActiveInHierarchy()) << "no offer to buy the troops back";
        Shot("27-battle-lost");
        // The effect stores the cost as a negative amount, so -50 would be a price of 50.
        const float price = -EffectsKeeper::Instance().GetById("saveTroops_effect")->TargetAmount;
        EXPECT_EQ(reclaim->Price(), price);
        ASSERT_GE(Count("diamond"), price);
        const float diamonds = Count("diamond");
        TapObject(reclaim->buyButton->GetGameObject());
        EXPECT_EQ(Count("diamond"), diamonds - price);
        EXPECT_EQ(Count("!archer"), archers) << "bought back: nobody fell";
        // The purchase may already have closed the battle popup, so it is closed only if it is
        // still there.
        if (auto* still = engine::FindObjectOfType<BattleInfoPopup>()) TapObject(still->closeButton->GetGameObject());
    }

    // Won: three archers more against a band as small as chance allows; the coins it guarded are paid.
    for (int i = 0; i < 3; ++i) EarnAndBuy("Military", "MilitaryWindow", "MilitaryHintPanel", "archer", 1800);
    if (HasFatalFailure()) return;
    {
        ScriptedChance low({0.05f});
        // Read before the fight and its possible wait for food, so the narrow tolerance below
        // relies on nothing else paying coins meanwhile.
        const float coins = Count("coin");
        const float won = Count("!battles_won");
        const bool fought = FightExpedition(low, "28-battle-again");
        engine::Random::SetCurrent(&random);
        ASSERT_TRUE(fought);
        auto* panel = engine::FindObjectOfType<ExpeditionHintPanelController>();
        BattleInfoPopup* popup = panel->LastBattle()->BattlePopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_FALSE(panel->LastBattle()->Battle()._isLoose) << popup->MainText()->GetText();
        Shot("29-battle-won");
        // Coins may be split over several rewards, and a reward may carry no resource, hence the
        // null check before its id is read.
        float paid = 0;
        for (const auto& reward : popup->Rewards())
            if (reward.Resource && reward.Resource->Id == "coin") paid += reward.Ammount;
        EXPECT_GT(paid, 0) << "a won battle always pays coins";
        EXPECT_NEAR(Count("coin"), coins + paid, 0.5f);
        EXPECT_EQ(Count("!battles_won"), won + 1);
        TapObject(popup->closeButton->GetGameObject());
    }

    // A peaceful expedition counts itself among its finds.
    {
        engine::GameObject* window = OpenTab("Military", "MilitaryWindow");
        ASSERT_NE(window, nullptr);
        auto* panel = window->GetComponentInChildren<ExpeditionHintPanelController>();
        ASSERT_TRUE(WaitUntil([&] { return panel->_startExpeditionButton->IsInteractable(); }, 1800));
        ScriptedChance quiet({0.9f});
        engine::Random::SetCurrent(&quiet);
        // Still zero after two fought expeditions: the counter rises only for one that meets no
        // enemy.
        ASSERT_EQ(Count("!expeditions"), 0);
        TapObject(panel->_startExpeditionButton->GetGameObject(), 10);
        engine::Random::SetCurrent(&random);
        EXPECT_EQ(Count("!expeditions"), 1);
        // The finds use the same popup type as a battle but come without a prompt, so
        // FightExpedition, which requires one, cannot be used here.
        auto* finds = engine::FindObjectOfType<BattleInfoPopup>();
        ASSERT_NE(finds, nullptr) << "no finds shown";
        Shot("30-expedition-finds");
        TapObject(finds->closeButton->GetGameObject());
    }
}

}  // namespace kingdom_play
