#pragma once

// The shipped kingdom loaded once per suite the way start-up loads it, for the
// tests that read its tables through the game's own readers.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"

namespace bundled_kingdom {

// Counts for formulas: every id 0 unless set.
class CountsStub final : public MathParserTK::IInventoryCounts {
public:
    std::map<std::string, float> Counts;
    float GetCountOf(const std::string& id) override {
        auto it = Counts.find(id);
        return it == Counts.end() ? 0.0f : it->second;
    }
};

// The keepers of the libraries up to the economy, and what the engine keeps between tests.
inline void ResetKeepers() {
    Model::ResetInstance();
    ResourcesKeeper::ResetInstance();
    EffectsKeeper::ResetInstance();
    RulesKeeper::ResetInstance();
    ModificationsKeeper::ResetInstance();
    LocalizationKeeper::ResetInstance();
    GameResourcesKeeper::ResetInstance();
    RewardsKeeper::ResetInstance();
    QuestsKeeper::ResetInstance();
    ShipKeeper::ResetInstance();
    TradeKeeper::ResetInstance();
    InventoryBridge::ResetInstance();
    InventoryKeeper::ResetInstance();
    engine::SceneManager::ResetForTests();
    engine::Application::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
}

inline engine::ManualClock& Clock() {
    static engine::ManualClock clock;
    return clock;
}

inline engine::PlayerPrefsStore& Prefs() {
    static engine::PlayerPrefsStore prefs;
    return prefs;
}

// Loads keepers.json through the model, with `alsoWhileListening` run before
// the log stops being watched; returns the error lines logged meanwhile, but
// those of keepers whose classes live in libraries the test does not link.
// The clock, the preferences and the assets folder the load reads through.
inline void Prepare() {
    engine::Time::SetCurrent(&Clock());
    engine::PlayerPrefs::SetStore(&Prefs());
    engine::Application::SetAssetsPath(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
}

inline std::vector<std::string> Load(const std::vector<std::string>& keepersOfLaterLibraries,
                                     const std::function<void()>& alsoWhileListening = {}) {
    Prepare();
    std::vector<std::string> errors;
    const int listener = engine::Debug::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error) return;
        for (const std::string& keeper : keepersOfLaterLibraries)
            if (line.find("\"Type\" " + keeper + " names no keeper class") != std::string::npos) return;
        errors.push_back(line);
    });
    Model::Instance().InitKeepers();
    if (alsoWhileListening) alsoWhileListening();
    engine::Debug::RemoveListener(listener);
    return errors;
}

inline void Unload() {
    ResetKeepers();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Time::SetCurrent(nullptr);
}

inline bool HasEnglishText(const std::string& key) {
    for (const auto& row : LocalizationKeeper::Instance().GetAllById(key))
        if (row && row->Language == "en" && !row->Text.empty()) return true;
    return false;
}

}  // namespace bundled_kingdom
