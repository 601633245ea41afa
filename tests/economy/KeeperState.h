/*
 * Resets the singletons that economy tests fill, so that rows and counts from one test do not
 * reach the next.
 */
#pragma once

// The tables and the inventory as a fresh process has them.

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"

namespace economy_test {

// Call this before taking references from Instance(), since one taken earlier may no longer name
// the instance in use afterwards.
inline void ResetKeepers() {
    Model::ResetInstance();
    ResourcesKeeper::ResetInstance();
    GameResourcesKeeper::ResetInstance();
    EffectsKeeper::ResetInstance();
    RulesKeeper::ResetInstance();
    LocalizationKeeper::ResetInstance();
    ModificationsKeeper::ResetInstance();
    InventoryBridge::ResetInstance();
    InventoryKeeper::ResetInstance();
}

}  // namespace economy_test
