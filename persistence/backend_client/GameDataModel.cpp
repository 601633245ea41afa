/*
 * Reads game-data replies from JSON text into their records. ReadRecord hands the parsed document
 * to a lambda, which fills a local model member by member and stops at the first error. An empty
 * optional means success, anything else is the message for the caller.
 */
#include "persistence/backend_client/GameDataModel.h"

#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel {

std::optional<std::string> ReplyReader<GameData::GameDataModel>::Read(std::string_view text,
                                                                       GameData::GameDataModel& value) {
    return JsonForm::ReadRecord(text, "GameDataModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        GameData::GameDataModel model;
        if (auto e = JsonForm::Read(json, "Id", model.Id)) return e;
        if (auto e = JsonForm::Read(json, "Created", model.Created)) return e;
        if (auto e = JsonForm::Read(json, "Version", model.Version)) return e;
        if (auto e = JsonForm::Read(json, "Document", model.Document)) return e;
        if (auto e = JsonForm::Read(json, "Hash", model.Hash)) return e;
        // Moved over only after the last member was read, so on an error the caller's value keeps
        // its old contents.
        value = std::move(model);
        return std::nullopt;
    });
}

std::optional<std::string> ReplyReader<GameData::RelationClientGameDataModel>::Read(
    std::string_view text, GameData::RelationClientGameDataModel& value) {
    // Same scheme as above: a new member needs its own Read line here, before the assignment to
    // value.
    return JsonForm::ReadRecord(text, "RelationClientGameDataModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        GameData::RelationClientGameDataModel model;
        if (auto e = JsonForm::Read(json, "Id", model.Id)) return e;
        if (auto e = JsonForm::Read(json, "ClientVersion", model.ClientVersion)) return e;
        if (auto e = JsonForm::Read(json, "GameDataVersion", model.GameDataVersion)) return e;
        value = std::move(model);
        return std::nullopt;
    });
}

}  // namespace TesselClientApi::Nimbrel
