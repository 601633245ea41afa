/*
 * Declares plain records for game-data replies and the ReplyReader specialisations through which
 * HttpTransport fills them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel::GameData {

// One server-held game-data document.
struct GameDataModel {
    std::string Id;
    engine::DateTime Created;
    // Stays 0 in a default-built record, such as the one returned with a failed or blank reply.
    std::int32_t Version = 0;
    std::string Document;
    std::string Hash;
};

// Which game-data version goes with a game version.
struct RelationClientGameDataModel {
    std::string Id;
    std::string ClientVersion;
    std::int32_t GameDataVersion = 0;
};

}  // namespace TesselClientApi::Nimbrel::GameData

namespace TesselClientApi::Nimbrel {
// These specialisations must be declared before the first use of ReplyReader with these types, or
// the program is ill-formed.
template <>
struct ReplyReader<GameData::GameDataModel> {
    static std::optional<std::string> Read(std::string_view text, GameData::GameDataModel& value);
};
template <>
struct ReplyReader<GameData::RelationClientGameDataModel> {
    static std::optional<std::string> Read(std::string_view text, GameData::RelationClientGameDataModel& value);
};
}  // namespace TesselClientApi::Nimbrel
