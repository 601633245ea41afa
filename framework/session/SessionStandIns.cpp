#include "framework/session/SessionStandIns.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"

namespace Session {

namespace {

constexpr std::array<std::string_view, 14> MainWindows = {
    "FacilitiesWindow", "JobsWindow",    "TechnologiesWindow",   "CraftingWindow", "MilitaryWindow",
    "CasinoWindow",     "MarketWindow",  "LeadersWindow",        "TransportationWindow", "LegacyWindow",
    "ShopWindow",       "BuildingsWindow", "QuestsWindow",       "HeirloomsWindow",
};

}  // namespace

IBasePopup* StandInPopupsController::Show(PopupType type) {
    requested.push_back(type);
    engine::Debug::Log("[Popups] no popup of type " + std::to_string(static_cast<int>(type)) + " can be shown yet");
    return nullptr;
}

bool StandInWindowHost::HasWindowClass(const std::string& className) const {
    return std::find(MainWindows.begin(), MainWindows.end(), className) != MainWindows.end();
}

void StandInWindowHost::ShowWindow(const std::string& className) {
    // Unknown names and the window already shown change nothing: asking for QuestsWindow twice
    // adds one entry to shown.
    if (!HasWindowClass(className) || current == className) return;
    current = className;
    shown.push_back(className);
}

void StandInNavigationPanel::MoveToQuestWindow() { windowHost.ShowWindow("QuestsWindow"); }

uint64_t StandInAges::AddAgeChanged(AgeChangedHandler handler) {
    // The id is incremented before use, so ids start at 1 and rise; handlers therefore run in the
    // order they were added.
    handlers.emplace(++lastId, std::move(handler));
    return lastId;
}

void StandInAges::RaiseAgeChanged(const std::string& modificationId) {
    // A copy: a handler may remove itself.
    auto snapshot = handlers;
    // A handler removed during this loop still runs from the copy; one added waits for the next
    // raise.
    for (auto& [id, handler] : snapshot) {
        if (handler) handler(modificationId);
    }
}

uint64_t StandInAchievementUnlocks::AddAchievementUnlocked(Handler handler) {
    handlers.emplace(++lastId, std::move(handler));
    return lastId;
}

void StandInAchievementUnlocks::RaiseAchievementUnlocked(const std::string& achievementId) {
    // Erasing the running handler from the live map would invalidate the loop's iterator.
    auto snapshot = handlers;
    for (auto& [id, handler] : snapshot) {
        if (handler) handler(achievementId);
    }
}

void StandInMobileAds::Initialize(const std::string&) { engine::Debug::Log("[Ads] no mobile-ads SDK on this build"); }

}  // namespace Session
