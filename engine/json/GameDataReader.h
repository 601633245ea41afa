#pragma once

// The game-data file walk: keeper blocks, each with a "Type" naming a keeper
// class and rows under it, read in file order as a token stream.
//
//     JsonResult r = GameDataReader::Read(text, [](const std::string& keeperClass, const JsonRow& row) {
//         Keeper* keeper = FindKeeper(keeperClass);
//         if (!keeper) return JsonResult::Success();        // not a keeper: the row is skipped
//         auto item = keeper->NewRow();
//         if (JsonResult read = row.Populate(*item); !read) return read;   // stops the walk
//         keeper->Add(std::move(item));
//         return JsonResult::Success();
//     });
//
// The walk: an object outside any block starts a block; inside a block every
// object (a member value or an array element, arrays at any depth passed
// through) is one row, read whole with its nested objects and arrays; a
// "Type" member of the block sets the class name for the rows after it, and
// the name carries on into later blocks until the next "Type". Scalars
// outside rows are ignored. The handler is called once per row, in file
// order; an error it returns, malformed text, or a "Type" that is not a text
// stops the walk with that error, and rows already handed over stay handed
// over.

#include <functional>
#include <string>
#include <string_view>

#include "engine/json/JsonSerializer.h"

namespace engine::json {

class JsonRow {
public:
    // Reads the row into target: members the row lacks keep target's values
    // (Missing = Keep) unless the options say otherwise.
    template <typename T>
    JsonResult Populate(T& target, const JsonReadOptions& options = {MissingMembers::Keep, false}) const {
        auto [type, address] = detail::TargetOf(target);
        return Populate(address, *type, options);
    }
    JsonResult Populate(void* target, const reflect::ValueType& type, const JsonReadOptions& options) const;
    // The row's own text (one line).
    std::string Text() const;
    // Where the row sits in the file: "[0].Items[3]".
    const std::string& Path() const { return path_; }

    JsonRow(const void* json, std::string path) : json_(json), path_(std::move(path)) {}

private:
    const void* json_;  // the row's OrderedJson
    std::string path_;
};

using GameDataRowHandler = std::function<JsonResult(const std::string& className, const JsonRow& row)>;

class GameDataReader {
public:
    static JsonResult Read(std::string_view text, const GameDataRowHandler& handler);
};

}  // namespace engine::json
