/*
 * Holds the local-or-remote flow's state in static members and forwards the remote text and date
 * to the profile handler. Downloads are counted and the pending choice is a flag; starting or
 * ending a download, or setting the choice, finishes in UpdateBlock, which writes the combined
 * result to the DataManager flag that saves and uploads check.
 */
#include "persistence/progress/PlayerProgressService.h"

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"

namespace Data {

std::optional<std::string> PlayerProgressService::RemoteProgressSaveDate() {
    return PlayerDataHandler::Instance().RemoteProgressSaveDate;
}

void PlayerProgressService::SetRemoteProgressSaveDate(std::optional<std::string> date) {
    PlayerDataHandler::Instance().RemoteProgressSaveDate = std::move(date);
}

std::string PlayerProgressService::PlayerRemoteProgressJson() {
    return PlayerDataHandler::Instance().PlayerRemoteProgressJson.value_or(std::string());
}

void PlayerProgressService::SetPlayerRemoteProgressJson(const std::string& json) {
    PlayerDataHandler::Instance().PlayerRemoteProgressJson = json;
}

// Ending the last download while a choice is pending gives false || true, so the block stays until
// the choice is settled too.
void PlayerProgressService::UpdateBlock() { DataManager::IsLoadingProgress = downloadsOut > 0 || choicePending; }

void PlayerProgressService::BeginDownload() {
    ++downloadsOut;
    UpdateBlock();
}

void PlayerProgressService::EndDownload() {
    // An end without a begin stays at 0; at -1 the next download would only reach 0 and hold no
    // block.
    if (downloadsOut > 0) --downloadsOut;
    UpdateBlock();
}

void PlayerProgressService::SetChoicePending(bool pending) {
    choicePending = pending;
    UpdateBlock();
}

void PlayerProgressService::ResetForTests() {
    downloadsOut = 0;
    choicePending = false;
    DataManager::IsLoadingProgress = false;
}

void PlayerProgressService::ClearLocalProgress() {
    // This wipes the whole preference store, the saved profile included, not just progress keys.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::Debug::Log("Reset LocalPlayerProgress - Success!");
}

void PlayerProgressService::ClearCurrentProgress() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    InventoryBridge::Instance().Clear();
}

}  // namespace Data
