// The sea and the next continent: bronzeworking, a second warehouse and the
// planks for the docks, a caravel with its crew and supplies, a ship trade
// that brings its coins and the first trade's heirloom home, and the legacy
// reset that starts the kingdom anew on the next continent.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "economy/ages/Age.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "screens/legacy/LegacyWindow.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"
#include "tests/game/KingdomPlay.h"
#include "ui/popups/PromptPopup.h"

namespace kingdom_play {

void KingdomPlayTest::PlayDocks() {
    Invest("Science", 200);
    const float diamonds = Count("diamond");
    Research("Bronzeworking");
    if (HasFatalFailure()) return;
    EnterNewAge("!bronze_age", diamonds, "35-bronze-age");
    if (HasFatalFailure()) return;

    // The docks want more stone than one warehouse holds, and planks sawn by the hundred.
    EarnAndBuy("Facilities", "FacilitiesWindow", "FacilitiesHintPanel", "warehouse", 1800);
    if (HasFatalFailure()) return;
    while (Count("plank") < -Change("docks", "plank")) {
        Craft("craft_plank", 10);
        if (HasFatalFailure()) return;
    }
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "docks", 3600, "36-docks");
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Dock_tab"), 1);
    ASSERT_GE(Count("!Legacy_tab"), 1);

    // A caravel, a house for its crew of sailors, and the supplies of one voyage.
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "house", 1800);
    while (Count("plank") < -Change("caravel", "plank")) {
        Craft("craft_plank", 10);
        if (HasFatalFailure()) return;
    }
    EarnAndBuy("Dock", "TransportationWindow", "ShipsHintPanel", "caravel", 3600, "36-ships");
    for (int i = 0; i < 3; ++i) EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "sailor", 1800);
    Craft("craft_plank", 5);
    Craft("craft_supplies", 5);
    if (HasFatalFailure()) return;

    // A voyage with as much wood as the hold takes, sold for coins; the first one brings an heirloom.
    {
        ASSERT_TRUE(WaitUntil([] { return Count("wood") >= Max("wood") - 1; }, 1800));
        engine::GameObject* window = OpenTab("Dock", "TransportationWindow");
        ASSERT_NE(window, nullptr);
        auto* docks = window->GetComponent<TransportationWindow>();
        ASSERT_NE(docks, nullptr);
        ASSERT_TRUE(ScrollIntoView(docks->_tradeButton->GetGameObject()));
        TapObject(docks->_tradeButton->GetGameObject(), 10);
        auto* popup = engine::FindObjectOfType<TradePopup>();
        ASSERT_NE(popup, nullptr) << "the trade button opened no voyage";
        ASSERT_EQ(popup->GetSellId(), "wood");
        ASSERT_EQ(popup->GetBuyId(), "coin");
        TapObject(popup->_maxButton->GetGameObject(), 5);
        const float sold = popup->GetAmountToSell();
        ASSERT_GT(sold, 0);
        Shot("37-voyage");
        const float wood = Count("wood");
        auto& heirlooms = bootstrap->Container()->Resolve<HeirloomRepository>();
        const std::size_t owned = heirlooms.GetAllHeirlooms().size();
        TapObject(popup->_tradeButton->GetGameObject(), 1);
        EXPECT_NEAR(Count("wood"), wood - sold, Slack("wood"));
        ASSERT_TRUE(Trader::Instance()->ShipTrading()) << "the ship did not sail";
        const float coins = Count("coin");
        const float expected = sold * TradeKeeper::Instance().GetTradeRatio("coin", "wood");
        ASSERT_TRUE(RunUntil([] { return !Trader::Instance()->ShipTrading(); }, 1800)) << "the ship never came back";
        Frames(10);
        Shot("38-voyage-home");
        // Traders earn coins on their own meanwhile.
        EXPECT_GE(Count("coin"), coins + expected - 0.5f);
        EXPECT_GE(Count("!completeTrade"), 1);
        EXPECT_EQ(heirlooms.GetAllHeirlooms().size(), owned + 1) << "the first trade's heirloom";
        if (auto* found = engine::FindObjectOfType<HeirloomRewardPopup>()) {
            Shot("38-voyage-heirloom");
            TapObject(found->_acceptButton->GetGameObject(), 10);
        }
    }
}

void KingdomPlayTest::PlayLegacy() {
    engine::GameObject* window = OpenTab("Legacy", "LegacyWindow");
    ASSERT_NE(window, nullptr);
    auto* legacy = window->GetComponent<LegacyWindow>();
    ASSERT_NE(legacy, nullptr);
    ASSERT_TRUE(legacy->PrestigeButton->Interactable()) << "the docks stand: the reset is open";
    Shot("39-legacy");
    // What the reset leaves, as the data's formulas say of this kingdom.
    float gained = 0;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById("legacy_bonus_effect")) {
        if (effect->TargetId != "legacy") continue;
        auto value = MathParserTK::KeeperMathParser(InventoryBridge::Instance()).GetEffectResultByFormula(effect->ResultType);
        ASSERT_TRUE(value.Succeeded()) << effect->ResultType;
        gained += value.Value;
    }
    ASSERT_GT(gained, 0);
    const float before = Count("legacy");
    const float resets = Count("!restart");
    TapObject(legacy->PrestigeButton->GetGameObject(), 10);
    PromptOrBuyPopup* prompt = legacy->Prompt();
    ASSERT_NE(prompt, nullptr) << "no prompt before the reset";
    Shot("40-legacy-prompt");
    TapObject(prompt->_yesButton->GetGameObject(), 30);

    // The next continent: the legacy kept, the kingdom from its starting goods, the stone age again.
    EXPECT_NEAR(Count("legacy"), before + gained, 0.01f);
    EXPECT_EQ(Count("!restart"), resets + 1);
    EXPECT_EQ(Count("!house"), 0);
    EXPECT_EQ(Count("!library"), 0);
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!stone_age");
    EXPECT_GE(Count("!building_tutorial"), 1) << "the tutorial does not start again";
    Shot("41-next-continent");

    // The new continent plays on: its first house, from its starting wood.
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "house", 900, "42-first-house-again");
}

}  // namespace kingdom_play
