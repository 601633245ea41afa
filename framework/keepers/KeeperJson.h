#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/keepers/KeeperItem.h"

// The keeper JSON form of a table, without the row type:
//     {"Type":"InventoryKeeper","Items":{"gold":{"Items":[{...row...}]}}}
// Written on one line, ids and rows in table order, members equal to their
// type's default (and nulls) left out of every row. Read back, a row member
// the text lacks gets its type's default, whatever the row's constructor set.
class KeeperJson {
public:
    class Writer {
    public:
        // idCount: how many ids will follow (room is made for them up front).
        Writer(const std::string& className, std::size_t idCount);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void BeginId(const std::string& id);
        // Adds a row to the last id; a missing row is written as null.
        // False (and Finish fails) when the row cannot be written.
        bool AddRow(const KeeperItem* row);
        bool Finish(std::string& out, std::string& error);

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;
    };

    using RowFactory = std::function<std::shared_ptr<KeeperItem>()>;
    using IdSink = std::function<void(std::string id, std::vector<std::shared_ptr<KeeperItem>> rows)>;
    // Hands every id with its rows to addId, in text order, only once the
    // whole text has been read; on failure nothing is handed over and error
    // says where and why.
    static bool Read(std::string_view text, const RowFactory& newRow, const IdSink& addId, std::string& error);

    // What a log line may say about a saved table: its length and a short
    // hash, never the text (the save itself is encrypted; logs are not).
    static std::string LogTag(std::string_view text);
};
