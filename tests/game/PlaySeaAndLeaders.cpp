// Across the sea and into the castle: careening opens the sea, where a fleet
// of caravels with their crews wins the coast in a sea battle; a castle raised
// from market bricks and cast bronze opens the leaders, one is hired with a
// title and the respec gives the title back for diamonds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "combat/expedition/ExpeditionBattleSystem.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/ShipItem.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/GameObject.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "screens/crafting/CraftingWindow.h"
#include "screens/leaders/LeadersWindow.h"
#include "screens/military/BattlePresentation.h"
#include "screens/panel/HintPanelController.h"
#include "screens/transportation/TransportationWindow.h"
#include "tests/game/KingdomPlay.h"
#include "ui/popups/PromptPopup.h"

namespace kingdom_play {
namespace {

// The sailors the fleet needs aboard.
float Crew() {
    float crew = 0;
    for (const auto& ship : ShipKeeper::Instance().GetAllItems())
        if (ship) crew += ship->GetShipCount() * ship->Crew;
    return crew;
}

// What buying the row raises target's maximum by, as its bundled effects say now.
float MaxChange(const std::string& row, const std::string& target) {
    float total = 0;
    if (auto modification = ModificationsKeeper::Instance().GetById(row))
        if (auto results = modification->GetEffectResults())
            for (const auto& result : results->Results)
                if (result->Attribute == "MaxCount" && result->TargetId == target) total += result->CalculateAddResult();
    return total;
}

// The amount the log gives after "\n" + name + ":", or a negative number when the line is not there.
float LoggedAmount(const std::string& log, const std::string& name) {
    const std::string key = "\n" + name + ":";
    const auto at = log.find(key);
    if (at == std::string::npos) return -1;
    return std::stof(log.substr(at + key.size()));
}

}  // namespace

void KingdomPlayTest::PlaySeaAndLeaders() {
    Invest("Military", 500);
    Research("Careening");
    if (HasFatalFailure()) return;

    // Two caravels more and their crews: one alone is no match for the corsairs.
    while (Count("!caravel") < Max("ship")) {
        while (Count("plank") < -Change("caravel", "plank")) {
            Craft("craft_plank", 10);
            if (HasFatalFailure()) return;
        }
        EarnAndBuy("Dock", "TransportationWindow", "ShipsHintPanel", "caravel", 3600);
        if (HasFatalFailure()) return;
    }
    while (Count("!sailor") < Crew()) {
        if (Count("population") < -Change("sailor", "population"))
            EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "house", 1800);
        EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "sailor", 1800);
        if (HasFatalFailure()) return;
    }

    // The expansion: every blow struck at its power, against the fleet the data sets for a first expansion.
    {
        engine::GameObject* window = OpenTab("Dock", "TransportationWindow");
        ASSERT_NE(window, nullptr);
        auto* docks = window->GetComponent<TransportationWindow>();
        ASSERT_NE(docks, nullptr);
        ASSERT_FALSE(docks->ExpansionLock->ActiveSelf()) << "careening lifts the lock";
        ASSERT_TRUE(RunUntil([] { return !Trader::Instance()->ShipTrading(); }, 1800)) << "the ships are at sea";
        ASSERT_TRUE(ScrollIntoView(docks->_expansionButton->GetGameObject()));
        Shot("51-docks-expansion");
        ScriptedChance even({0.5f});
        engine::Random::SetCurrent(&even);
        TapObject(docks->_expansionButton->GetGameObject(), 5);
        BattleShower* sea = docks->ExpansionShower();
        auto* prompt = sea ? dynamic_cast<PromptPopup*>(sea->LastPopup()) : nullptr;
        if (!prompt) engine::Random::SetCurrent(&random);
        ASSERT_NE(prompt, nullptr) << "the expansion asked nothing";
        Shot("52-expansion-prompt");
        const float expansions = Count("expansion");
        const float won = Count("!battles_won");
        const auto rows = RewardsKeeper::Instance().GetAllByTag("ExpansionBattleSystemReward");
        // The kingdom earns on while the rounds are shown: the goods are read on the frames either side of the win.
        std::vector<float> before(rows.size());
        std::vector<float> after(rows.size());
        auto read = [&rows](std::vector<float>& into) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                into[i] = rows[i]->IsMax == "TRUE" ? Max(rows[i]->ResourceId) : Count(rows[i]->ResourceId);
        };
        read(before);
        TapObject(prompt->_yesButton->GetGameObject(), 5);
        BattleInfoPopup* popup = sea->BattlePopup();
        if (!popup) engine::Random::SetCurrent(&random);
        ASSERT_NE(popup, nullptr) << "no sea battle";
        Shot("53-sea-battle");
        // The win pays every row of its table at once, the won-expansion counter with them.
        bool paid = false;
        const bool over = RunUntil([&] {
            if (!paid && Count("expansion") == expansions) {
                read(before);
            } else if (!paid) {
                read(after);
                paid = true;
            }
            return sea->Battle().Finished() && !sea->RoundsRunning();
        }, 600);
        engine::Random::SetCurrent(&random);
        ASSERT_TRUE(over) << "the sea battle never ended";
        ASSERT_FALSE(sea->Battle()._isLoose) << popup->MainText()->GetText();
        Shot("54-sea-battle-won");
        ASSERT_TRUE(paid) << "the win paid nothing";
        EXPECT_EQ(Count("expansion"), expansions + 1) << "the next fleet is stronger";
        EXPECT_EQ(Count("!battles_won"), won + 1);
        // Each good of the table is listed by its name with what it brought; a sure one always is.
        const std::string log = sea->Battle().Result->LogText;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            if (row->ResourceId == "expansion") continue;
            std::string nameId = row->LocalizationId;
            if (nameId.empty())
                if (auto resource = ResourcesKeeper::Instance().GetById(row->ResourceId)) nameId = resource->NameLocId;
            const float shown = LoggedAmount(log, LocalizationKeeper::Instance().Localize(nameId));
            if (row->Chance >= 1) {
                EXPECT_GE(shown, 0) << "the win does not list " << row->ResourceId << ": " << log;
            }
            if (shown < 0) continue;
            const float cap = row->IsMax == "TRUE" ? -1 : Max(row->ResourceId);
            const float expected = cap > 0 ? std::min(before[i] + shown, cap) : before[i] + shown;
            EXPECT_NEAR(after[i], expected, Slack(row->ResourceId) + 0.01f) << row->ResourceId;
        }
        ASSERT_TRUE(popup->closeButton->GetGameObject().ActiveInHierarchy());
        TapObject(popup->closeButton->GetGameObject());
        EXPECT_EQ(engine::FindObjectOfType<BattleInfoPopup>(), nullptr);
    }

    // The castle: more warehouses for its stone, bricks for coins, bronze cast from ore bought for diamonds.
    while (Max("stone") < -Change("castle", "stone")) {
        EarnAndBuy("Facilities", "FacilitiesWindow", "FacilitiesHintPanel", "warehouse", 1800);
        if (HasFatalFailure()) return;
    }
    {
        const float bricks = -Change("castle", "brick") - Count("brick");
        const float batch = Count("!market_bonus") * TradeKeeper::Instance().GetTradeRatio("brick", "coin");
        const int batches = static_cast<int>(std::ceil(std::max(0.0f, bricks) / batch));
        ASSERT_TRUE(WaitUntil([&] { return Count("coin") >= batches + 1; }, 1800));
        BuyAtMarket("brick", "coin", batches);
        if (HasFatalFailure()) return;
    }
    while (Count("bronze") < -Change("castle", "bronze")) {
        const float copper = -Change("craft_bronze", "copper");
        const float tin = -Change("craft_bronze", "tin");
        if (Count("copper") < copper) BuyAtMarket("copper", "diamond");
        if (Count("tin") < tin) BuyAtMarket("tin", "diamond");
        if (HasFatalFailure()) return;
        const int perTap = CraftingHintController::CraftsPerTap();
        const float wanted = -Change("castle", "bronze") - Count("bronze");
        const float fromGoods = std::min(std::floor(Count("copper") / copper), std::floor(Count("tin") / tin));
        const int taps = static_cast<int>(std::max(1.0f, std::min(std::ceil(wanted / perTap), std::floor(fromGoods / perTap))));
        Craft("craft_bronze", taps);
        if (HasFatalFailure()) return;
    }
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "castle", 3600, "55-castle");
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Leaders_tab"), 1) << "the castle opened no leaders";

    // A leader hired for a title: his bonus to the vault as the data gives it.
    engine::GameObject* window = OpenTab("Leader", "LeadersWindow");
    ASSERT_NE(window, nullptr);
    auto* leaders = window->GetComponent<LeadersWindow>();
    ASSERT_NE(leaders, nullptr);
    ASSERT_GE(Count("titles"), -Change("khrysos", "titles")) << "the ages gave no titles";
    EXPECT_EQ(leaders->leadersCountLabel->GetText(), "Titles: " + engine::text::ToString(Count("titles")));
    const float vault = Max("gold");
    const float titles = Count("titles");
    const float vaultBonus = MaxChange("khrysos", "gold");
    EXPECT_EQ(BuyInWindow("Leader", "LeadersWindow", "LeadersHintPanel", "khrysos", "56-leaders"), "khrysos");
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(Max("gold"), vault + vaultBonus);
    EXPECT_EQ(leaders->leadersCountLabel->GetText(), "Titles: " + engine::text::ToString(Count("titles")));

    // The respec at the price its line shows, through its prompt: the title back, the leader gone.
    {
        const std::string priceLine = leaders->respecPopup->setter->CountLabel->GetText();
        const auto slash = priceLine.find('/');
        ASSERT_NE(slash, std::string::npos) << priceLine;
        const float price = std::stof(priceLine.substr(slash + 1));
        ASSERT_GT(price, 0);
        ASSERT_TRUE(WaitUntil([&] { return Count("diamond") >= price; }, 60)) << "no diamonds for the respec";
        const float diamonds = Count("diamond");
        TapObject(leaders->BuyButton->GetGameObject(), 10);
        PromptPopup* prompt = leaders->OpenPrompt();
        ASSERT_NE(prompt, nullptr) << "the respec asked nothing";
        Shot("57-respec-prompt");
        TapObject(prompt->_yesButton->GetGameObject(), 10);
        EXPECT_EQ(leaders->OpenPrompt(), nullptr);
        EXPECT_EQ(Count("diamond"), diamonds - price);
        EXPECT_EQ(Count("!khrysos"), 0);
        EXPECT_EQ(Count("titles"), titles) << "every title back";
        EXPECT_FLOAT_EQ(Max("gold"), vault) << "the leader's vault went with him";
        Shot("58-leaders-respec");
    }
}

}  // namespace kingdom_play
