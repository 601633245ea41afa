#pragma once

// The bundled kingdom's tables, on a manual clock with the preferences in
// memory, and every resource they name in the inventory at zero, as in a
// running game.

#include <filesystem>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace bench {

struct BundledTables {
    BundledTables() {
        engine::Debug::SetStderrEnabled(false);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        engine::Application::SetAssetsPath(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
        Model::Instance().InitKeepers();
        InventoryBridge& bridge = InventoryBridge::Instance();
        bridge.BeginUpdate();
        for (const auto& row : ResourcesKeeper::Instance()) bridge.AddToInventory(row->Id, 0, nullptr);
        bridge.EndUpdate();
    }

    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
};

}  // namespace bench
