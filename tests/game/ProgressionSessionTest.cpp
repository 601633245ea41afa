// The whole game on the manual clock, from a fresh kingdom to its first age:
// the first quest of the bundled chain is earned and claimed, the agriculture
// age is reached through its technology, and its reward is paid once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "tests/fixtures/PumpUntil.h"
#include "economy/merchant/MerchantManager.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/quests/QuestList.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/session/App.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/EventController.h"
#include "framework/signals/GameSignals.h"
#include "game/CompositionRoot.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr double FrameSeconds = 0.05;

class ProgressionSessionTest : public game_test::WholeGameTest {
protected:
    ProgressionSessionTest() : WholeGameTest(FrameSeconds, "device-e2e-ages") {}
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    std::shared_ptr<Modification> Row(const std::string& id) { return ModificationsKeeper::Instance().GetById(id); }
    // The data's own price, through the purchase test.
    bool Affordable(const std::string& id) { return Row(id)->CanUse(); }

};

TEST_F(ProgressionSessionTest, AFreshKingdomClaimsItsFirstQuestAndReachesItsFirstAgeWithTheRewardPaidOnce) {
    App* app = StartGame();
    ASSERT_NE(app, nullptr);
    engine::di::Container& container = *bootstrap->Container();
    auto& bus = container.Resolve<engine::di::SignalBus>();

    // The ages are the real ones now: a fresh kingdom is in the stone age.
    ASSERT_TRUE(Age::Instance().CurrentAge());
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!stone_age");
    // The merchant came with the game scene.
    ASSERT_NE(MerchantManager::Instance(), nullptr);
    EXPECT_TRUE(MerchantManager::Instance()->CurrentDeal());

    // The first quest of the chain is listed; the kingdom earns its house on the clock.
    QuestList quests;
    quests.Refresh();
    ASSERT_FALSE(quests.Entries().empty());
    ASSERT_EQ(quests.Entries().front().Quest->Id, "quest_house");
    for (int i = 0; i < 20 * 60 * 5 && !Affordable("house"); ++i) loop.RunFrame();
    ASSERT_TRUE(Row("house")->TryDoEffect(false)) << "the kingdom never earned its house";
    quests.Refresh();
    ASSERT_TRUE(quests.Entries().front().IsReadyToUse);
    // The game's reports, watched on their way.
    struct Watched final : IQuestFeedback {
        explicit Watched(IQuestFeedback& game) : game(game) {}
        void FlyRewardIcons(const std::string& id, int count) override { game.FlyRewardIcons(id, count); }
        void SendQuestCollected(const std::string& id) override {
            collected.push_back(id);
            game.SendQuestCollected(id);
        }
        void PlayClickSound() override { game.PlayClickSound(); }
        IQuestFeedback& game;
        std::vector<std::string> collected;
    } feedback(container.Resolve<IQuestFeedback>());
    const float woodBefore = Count("wood");
    ASSERT_TRUE(quests.ClaimButtonPressed("quest_house", &feedback));
    EXPECT_GT(Count("wood"), woodBefore);
    EXPECT_EQ(Count("!quest_house"), 1);
    EXPECT_EQ(feedback.collected, std::vector<std::string>{"quest_house"});
    quests.Refresh();
    for (const auto& entry : quests.Entries()) EXPECT_NE(entry.Quest->Id, "quest_house") << "claimed once only";

    // The agriculture age: knowledge granted, invested in the economy, then the technology.
    std::vector<std::string> progress;
    int ageSignals = 0;
    auto events = bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
        [&](const Signals::AnalyticsSignals::SendEventRequest& request) {
            if (dynamic_cast<Network::Events::GameProgressEvent*>(request.Event.get()))
                progress.push_back(request.Event->EventData);
        });
    auto ages = bus.Subscribe<GameSignals::AgeUpdated>([&](const GameSignals::AgeUpdated&) { ++ageSignals; });
    InventoryBridge::Instance().AddToInventory("knowledge", 90, nullptr);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Row("Economy")->TryDoEffect(false));
    ASSERT_TRUE(Row("Agriculture")->TryDoEffect(false));
    // The technology leaves the age to its popup, which posts the unlock when it closes.
    EXPECT_TRUE(Age::Instance().DeferredTechAgeUnlock());
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!stone_age");
    const float diamonds = Count("diamond");
    const float coins = Count("coin");
    const float titles = Count("titles");
    EventController::Instance().PostEvent("AgeUnlock");
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!agriculture_age");
    EXPECT_EQ(ageSignals, 1);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "new_age_!agriculture_age"), 1);

    float paidDiamonds = 0, paidCoins = 0, paidTitles = 0;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(Row("!agriculture_age_reward")->ActivationEffectId)) {
        if (effect->TargetId == "diamond") paidDiamonds += effect->TargetAmount;
        if (effect->TargetId == "coin") paidCoins += effect->TargetAmount;
        if (effect->TargetId == "titles") paidTitles += effect->TargetAmount;
    }
    ASSERT_GT(paidDiamonds, 0);
    EXPECT_FLOAT_EQ(Count("diamond"), diamonds + paidDiamonds);
    EXPECT_FLOAT_EQ(Count("titles"), titles + paidTitles);
    EXPECT_GE(Count("coin"), coins + paidCoins);

    // Further unlocks and a few minutes of play pay nothing again.
    EventController::Instance().PostEvent("AgeUnlock");
    for (int i = 0; i < 20 * 60; ++i) loop.RunFrame();
    EventController::Instance().PostEvent("AgeUnlock");
    EXPECT_FLOAT_EQ(Count("diamond"), diamonds + paidDiamonds);
    EXPECT_EQ(Count("!agriculture_age_reward_paid"), 1);
    EXPECT_EQ(ageSignals, 1);
    bus.Unsubscribe(events);
    bus.Unsubscribe(ages);
}

}  // namespace
