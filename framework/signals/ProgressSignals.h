/*
 * Defines the messages for loading, saving, replacing and resetting progress. Several share one
 * payload type, so a handler tells them apart by signal type alone. The records travel as shared
 * pointers: handlers see the sender's own object, not a snapshot, and a change made by one is
 * visible to the others.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Signals {

struct ProgressSignals {
    struct LoadPlayerData : Signal {
        // Null when default-constructed. The type needs its ::Data qualifier because the field
        // takes the name PlayerData inside this struct.
        std::shared_ptr<::Data::PlayerData> PlayerData;
        LoadPlayerData() = default;
        explicit LoadPlayerData(std::shared_ptr<::Data::PlayerData> playerData) : PlayerData(std::move(playerData)) {}
    };

    struct SavePlayerData : Signal {
        // A handler that defers its work keeps the record alive by copying this pointer, but it
        // will also see edits made in the meantime.
        std::shared_ptr<::Data::PlayerData> PlayerData;
        SavePlayerData() = default;
        explicit SavePlayerData(std::shared_ptr<::Data::PlayerData> playerData) : PlayerData(std::move(playerData)) {}
    };

    struct ReplacePlayerData : Signal {
        std::shared_ptr<::Data::PlayerData> PlayerData;
        bool IsLocal = false;
        ReplacePlayerData() = default;
        ReplacePlayerData(std::shared_ptr<::Data::PlayerData> playerData, bool isLocal)
            : PlayerData(std::move(playerData)), IsLocal(isLocal) {}
    };

    // Saved on the next tick.
    struct SaveRequest : Signal {};
    // Saved at once and uploaded.
    struct ServerSaveRequest : Signal {};

    struct GameDataLoaded : Signal {
        std::shared_ptr<::Data::GameData> GameData;
        GameDataLoaded() = default;
        explicit GameDataLoaded(std::shared_ptr<::Data::GameData> gameData) : GameData(std::move(gameData)) {}
    };

    struct ResetPlayerData : Signal {};
    struct ResetServicesProgressRequest : Signal {};

    struct ChangeLoadingStateRequest : Signal {
        std::string LocalizationKey;
        // False unless the sender asks for it, so a default-constructed request does not block.
        bool BlockUI = false;
        ChangeLoadingStateRequest() = default;
        ChangeLoadingStateRequest(std::string localizationKey, bool blockUi)
            : LocalizationKey(std::move(localizationKey)), BlockUI(blockUi) {}
    };
};

}  // namespace Signals
