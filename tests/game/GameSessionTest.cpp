// The whole game on the manual clock: the shipped configuration and kingdom
// data, a fresh data folder, the pre-game flow into the game scene, then a
// purchase, ten minutes of play and an hour away. Expected counts come from
// keepers.json itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryBridge.h"
#include "tests/fixtures/PumpUntil.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/time/Timer.h"
#include "game/CompositionRoot.h"
#include "persistence/analytics/EndSessionEvent.h"
#include "persistence/network/ServerApi.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/analytics/FirstBuildEvent.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/GameTestSupport.h"
#include "tests/framework/log/LogCapture.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

constexpr double FrameSeconds = 0.05;

// The kingdom as keepers.json writes it.
class KingdomData {
public:
    KingdomData() {
        std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/keepers.json");
        const nlohmann::json data = nlohmann::json::parse(file);
        for (const auto& section : data) {
            for (const auto& row : section.value("Items", nlohmann::json::array())) {
                tables[section.at("Type").get<std::string>()].push_back(row);
            }
        }
    }
    std::vector<nlohmann::json> Rows(const std::string& keeper, const std::string& id) const {
        std::vector<nlohmann::json> rows;
        for (const auto& row : tables.at(keeper)) {
            if (row.value("Id", "") == id) rows.push_back(row);
        }
        return rows;
    }
    const std::vector<nlohmann::json>& Table(const std::string& keeper) const { return tables.at(keeper); }
    std::optional<nlohmann::json> Resource(const std::string& id) const {
        auto rows = Rows("ResourcesKeeper", id);
        if (rows.empty()) return std::nullopt;
        return rows.front();
    }

    // Per second at full speed, for the owned counts given: the "Add" effects
    // on counts of each owned modification's activation effect, times the count.
    std::map<std::string, double> Rates(const std::map<std::string, float>& owned) const {
        std::map<std::string, double> rates;
        for (const auto& [id, count] : owned) {
            for (const auto& modification : Rows("ModificationsKeeper", id)) {
                const std::string effectId = modification.value("ActivationEffectId", "");
                for (const auto& effect : Rows("EffectsKeeper", effectId)) {
                    EXPECT_EQ(effect.value("ResultType", ""), "Add") << effectId << ": only adding effects are modelled";
                    if (effect.value("TargetAttribute", "") != "Count") continue;
                    rates[effect.at("TargetId").get<std::string>()] += effect.value("TargetAmount", 0.0) * count;
                }
            }
        }
        return rates;
    }

    // The global bonus in percent on a resource: every owned "Inc" row of
    // globalproduction_effect (none is owned in a fresh kingdom, so 0).
    double GlobalBonus(const std::string& resource) const {
        double bonus = 0;
        for (const auto& effect : Rows("EffectsKeeper", "globalproduction_effect")) {
            if (effect.value("TargetId", "") == resource) bonus += effect.value("TargetAmount", 0.0);
        }
        return bonus;
    }

    // A cost written as -(base*(growth^!owned)).
    static double Cost(const std::string& formula, float owned) {
        static const std::regex shape(R"(-\(\s*([0-9.]+)\s*\*\s*\(\s*([0-9.]+)\s*\^\s*![a-z_]+\s*\)\s*\))");
        std::smatch match;
        if (!std::regex_match(formula, match, shape)) {
            ADD_FAILURE() << "unexpected cost formula " << formula;
            return 0;
        }
        return std::stod(match[1]) * std::pow(std::stod(match[2]), owned);
    }

private:
    std::map<std::string, std::vector<nlohmann::json>> tables;
};

class GameSessionTest : public game_test::WholeGameTest {
protected:
    GameSessionTest() : WholeGameTest(FrameSeconds, "device-e2e-1") {}

    // The clock's ticks, recorded from the moment Timer exists.
    void AfterFrame() override {
        if (tickHooked) return;
        if (Timer* timer = engine::FindObjectOfType<Timer>()) {
            tickHooked = true;
            timer->SubscribeForEvent(TimerEventType::Tick,
                                     [this](const TimerEventArgs& args) { ticks.push_back(args.DeltaTime); });
        }
    }
    double TickedSince(std::size_t first) const {
        double sum = 0;
        for (std::size_t i = first; i < ticks.size(); ++i) sum += ticks[i];
        return sum;
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    std::map<std::string, float> Owned() {
        std::map<std::string, float> owned;
        for (const auto& item : InventoryKeeper::Instance()) {
            if (item && !item->Id.empty() && item->Id[0] == '!' && item->Count.Value() > 0) {
                owned[item->Id] = item->Count.Value();
            }
        }
        return owned;
    }
    // What production makes of `before` over `seconds` of ticks: half the
    // rate with the global bonus, never above the maximum.
    float Produced(const std::string& id, float before, double seconds, const std::map<std::string, double>& rates,
                   float maximum) const {
        const auto rate = rates.count(id) ? rates.at(id) : 0.0;
        double value = before + 0.5 * rate * (1 + data.GlobalBonus(id) / 100) * seconds;
        if (maximum >= 0) value = std::min<double>(value, maximum);
        return static_cast<float>(value);
    }

    LogCapture log;
    KingdomData data;
    std::vector<float> ticks;
    bool tickHooked = false;
};

TEST_F(GameSessionTest, AFreshKingdomStartsBuysAHouseProducesForTenMinutesAndCatchesUpAnHourAway) {
    // The pre-game flow (intro, preloading) opens the game scene, whose context injects App.
    App* app = StartGame();
    ASSERT_NE(app, nullptr) << "the game scene never got its session controller";
    ASSERT_FALSE(app->GameDataFailed()) << app->GameDataError();

    // The start-up road, in its order, exactly once.
    std::vector<std::string> road;
    for (const std::string& line : app->Road()) road.push_back(line.substr(0, line.find_first_of(":=")));
    const std::vector<std::string> expectedRoad = {"PreLateInit.",     "PreLateInit.",   "LateInit",
                                                   "AddAlreadyUnlockedTabs.", "AdditionalInits.", "InitTutorial",
                                                   "LateInit",         "VeryLateInit"};
    ASSERT_GE(road.size(), expectedRoad.size());
    EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + expectedRoad.size()), expectedRoad);
    EXPECT_EQ(app->Road()[2], "LateInit: isPlayerDataLoaded = True");
    EXPECT_EQ(app->Road()[5], "InitTutorial: restartRes=0");
    EXPECT_TRUE(Timer::Instance()->IsRunning());
    EXPECT_EQ(engine::PlayerPrefs::GetString("max_count_validation_key"), "completed");
    // A fresh profile is a first run: its first-run data are written once and the flag is cleared.
    EXPECT_NE(std::find(app->Road().begin(), app->Road().end(), "VeryLateInit: IsFirstLaunch=True"), app->Road().end());
    EXPECT_EQ(engine::PlayerPrefs::GetString("First Launch"), "TRUE");
    // The pre-game scene's sign-in panel started the player as a guest.
    EXPECT_EQ(engine::PlayerPrefs::GetString("is_login_choise"), "guestLogin");

    // First launch: every resource with a start count has it, the produced ones plus what the ticks so far made.
    const std::size_t startTicks = 0;
    const auto startRates = data.Rates(Owned());
    for (const auto& row : data.Table("ResourcesKeeper")) {
        const float start = row.value("CountAtStart", 0.0f);
        if (start == 0) continue;
        const std::string id = row.at("Id");
        SCOPED_TRACE(id);
        EXPECT_FLOAT_EQ(Count(id), Produced(id, start, TickedSince(startTicks), startRates, row.value("MaxCountAtStart", -1.0f)));
    }
    for (const char* counter : {"!MilitaryNextUnlockStep", "!EconomicsNextUnlockStep", "!ScienceNextUnlockStep"}) {
        EXPECT_EQ(Count(counter), 100000) << counter;
    }
    EXPECT_EQ(Count("BoostCounter"), 1);

    // The house, through the buy path. Its price is the data's formula at the count owned.
    auto house = ModificationsKeeper::Instance().GetById("house");
    ASSERT_NE(house, nullptr);
    const auto buyRows = data.Rows("EffectsKeeper", house->ActivationEffectId);
    ASSERT_FALSE(buyRows.empty());
    std::string costResource, costFormula;
    for (const auto& row : buyRows) {
        if (row.at("ResultType").get<std::string>() != "Add") {
            costResource = row.at("TargetId");
            costFormula = row.at("ResultType");
        }
    }
    ASSERT_FALSE(costResource.empty());
    const float price = static_cast<float>(KingdomData::Cost(costFormula, Count("!house")));

    // Unaffordable first: nothing at all changes.
    if (Count(costResource) < price) {
        const float costBefore = Count(costResource), ownedBefore = Count("!house");
        EXPECT_FALSE(house->TryDoEffect(false));
        EXPECT_EQ(Count(costResource), costBefore);
        EXPECT_EQ(Count("!house"), ownedBefore);
    }
    for (int i = 0; i < 20 * 60 * 5 && Count(costResource) < price; ++i) StepFrame();
    ASSERT_GE(Count(costResource), price) << "the kingdom never earned the house";

    std::map<std::string, float> before;
    std::map<std::string, float> maxBefore;
    for (const auto& row : buyRows) {
        const std::string id = row.at("TargetId");
        before[id] = Count(id);
        maxBefore[id] = InventoryBridge::Instance().GetMaxCountOf(id);
    }
    std::vector<std::string> firstBuilds;
    auto& bus = bootstrap->Container()->Resolve<engine::di::SignalBus>();
    auto requests = bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
        [&](const Signals::AnalyticsSignals::SendEventRequest& request) {
            if (auto* built = dynamic_cast<Network::Events::FirstBuildEvent*>(request.Event.get())) {
                firstBuilds.push_back(built->BuildingID + " by " + built->UserID);
            }
        });
    ASSERT_TRUE(house->TryDoEffect(false));
    EXPECT_THAT(firstBuilds, ElementsAre("house by device-e2e-1")) << "the buy path reports the first house";
    bus.Unsubscribe(requests);
    std::map<std::string, float> maxima;  // the data's maxima after the purchase
    for (const auto& row : data.Table("ResourcesKeeper")) {
        maxima[row.at("Id")] = row.value("MaxCountAtStart", -1.0f);
    }
    for (const auto& row : buyRows) {
        const std::string id = row.at("TargetId");
        const std::string type = row.at("ResultType");
        const float amount = row.value("TargetAmount", 0.0f);
        if (type != "Add") continue;
        if (row.value("TargetAttribute", "") == "MaxCount") {
            maxima[id] += amount;
            EXPECT_FLOAT_EQ(InventoryBridge::Instance().GetMaxCountOf(id), maxBefore[id] + amount) << id;
        } else {
            EXPECT_FLOAT_EQ(Count(id), before[id] + amount) << id;
        }
    }
    EXPECT_FLOAT_EQ(Count(costResource), before[costResource] - price);
    EXPECT_EQ(Count("!house"), 1);

    // A minute, then ten: what the owned modifications make at half speed, up to the maxima.
    const auto rates = data.Rates(Owned());
    EXPECT_GT(rates.at("population"), 0) << "the house itself produces";
    auto checkAfter = [&](double seconds) {
        std::map<std::string, float> start;
        for (const auto& [id, rate] : rates) start[id] = Count(id);
        const std::size_t first = ticks.size();
        Seconds(seconds);
        const double ticked = TickedSince(first);
        EXPECT_NEAR(ticked, seconds, 0.3) << "ticks cover the time played";
        for (const auto& [id, rate] : rates) {
            SCOPED_TRACE(id + " after " + std::to_string(seconds) + " s");
            EXPECT_NEAR(Count(id), Produced(id, start[id], ticked, rates, maxima[id]), 1e-3);
        }
    };
    checkAfter(60);
    EXPECT_LT(Count("wood"), maxima["wood"]) << "a minute does not fill the store: the check above saw real production";
    checkAfter(600);

    // An hour away: the pause records the time, the resume catches it up in one tick.
    std::map<std::string, float> beforePause;
    for (const auto& [id, rate] : rates) beforePause[id] = Count(id);
    engine::Application::SetPaused(true);
    EXPECT_FALSE(Timer::Instance()->IsRunning());
    EXPECT_NE(PlayerDataHandler::Instance().GetShutdownTimeStamp(), 0);
    const std::size_t pausedAt = ticks.size();
    clock.Advance(3600);
    engine::Application::SetPaused(false);
    ASSERT_EQ(ticks.size(), pausedAt + 1);
    EXPECT_FLOAT_EQ(ticks.back(), 3600.0f);
    EXPECT_EQ(PlayerDataHandler::Instance().GetShutdownTimeStamp(), 0);
    for (const auto& [id, rate] : rates) {
        SCOPED_TRACE(id + " after the hour away");
        EXPECT_NEAR(Count(id), Produced(id, beforePause[id], 3600, rates, maxima[id]), 1e-3);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("First Launch"), "TRUE");
    Seconds(1);
    EXPECT_TRUE(Timer::Instance()->IsRunning());

    // At quit the end of the session goes out at once: paced events would be lost with the process.
    std::vector<bool> endOfSession;
    auto quitRequests = bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
        [&](const Signals::AnalyticsSignals::SendEventRequest& request) {
            if (dynamic_cast<Network::Events::EndSessionEvent*>(request.Event.get()))
                endOfSession.push_back(request.ImmediateSending);
        });
    engine::Application::NotifyQuit();
    EXPECT_THAT(endOfSession, ElementsAre(true));
    bus.Unsubscribe(quitRequests);
}

}  // namespace
