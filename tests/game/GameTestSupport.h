#pragma once

// Process-wide state a whole-game test leaves behind: scenes, singletons,
// keepers, frame hooks and posted work. Reset before and after each test.

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/merchant/MerchantManager.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "persistence/progress/PlayerProgressService.h"
#include "economy/rewards/RewardsKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/time/Timer.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ServerApi.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"
#include "tests/fixtures/backend/TestBackend.h"

namespace game_test {

inline void ResetGameState() {
    engine::SceneManager::ResetForTests();
    engine::Application::ResetForTests();
    App::ResetInstance();
    Timer::ResetInstance();
    AutoFunctionsBehaviour::ResetInstance();
    Model::ResetInstance();
    ResourcesKeeper::ResetInstance();
    GameResourcesKeeper::ResetInstance();
    EffectsKeeper::ResetInstance();
    RulesKeeper::ResetInstance();
    LocalizationKeeper::ResetInstance();
    ModificationsKeeper::ResetInstance();
    InventoryBridge::ResetInstance();
    InventoryKeeper::ResetInstance();
    // The economy's tables and singletons.
    Age::ResetInstance();
    RewardsKeeper::ResetInstance();
    QuestsKeeper::ResetInstance();
    MerchantManager::ResetInstance();
    Trader::ResetInstance();
    ShipKeeper::ResetInstance();
    TradeKeeper::ResetInstance();
    Data::PlayerProgressService::ResetForTests();
    PlayerDataHandler::ResetInstance();
    Network::ServerApi::ResetForTests();
    Utils::AuthHelper::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
}

// The login's check of the server copy has gone out and been answered, so it
// no longer blocks saving. The block alone is not enough: it is also clear
// before the check starts.
inline bool ServerCopyChecked(const testing_support::TestBackend& backend) {
    return !backend.RequestsTo("/api/Player/Load").empty() && !Data::DataManager::IsLoadingProgress;
}

}  // namespace game_test
