/*
 * Turns a keeper table into JSON text and back, working on an ordered JSON tree so that ids keep
 * their order. For writing, the calls must run BeginId, then AddRow for each of that id's rows,
 * then Finish, which dumps the tree or reports the first error met. Reading parses the whole text,
 * builds the rows of every id in a local list, and passes them to the caller's sink at the end.
 */
#include "framework/keepers/KeeperJson.h"

#include <unordered_map>
#include <utility>

#include "engine/crypto/Hash.h"
#include "engine/json/JsonValue.h"

namespace json = engine::json;

struct KeeperJson::Writer::Impl {
    json::OrderedJson root = json::OrderedJson::object();
    // The row list of the last BeginId, a pointer into root; null until the first id, which is how
    // AddRow notices a missing BeginId.
    json::OrderedJson* rows = nullptr;
    std::string error;
};

KeeperJson::Writer::Writer(const std::string& className, std::size_t idCount) : impl(std::make_unique<Impl>()) {
    auto& top = impl->root.get_ref<json::OrderedJson::object_t&>();
    top.reserve(2);
    top.emplace_back("Type", className);
    top.emplace_back("Items", json::OrderedJson::object());
    // Growing an object's member list copies every member (its keys are
    // const, so they cannot be moved): make room once.
    top.back().second.get_ref<json::OrderedJson::object_t&>().reserve(idCount);
}

KeeperJson::Writer::~Writer() = default;

void KeeperJson::Writer::BeginId(const std::string& id) {
    // Ids of a table are unique: append without ordered_map's linear search.
    auto& items = impl->root.get_ref<json::OrderedJson::object_t&>().back().second.get_ref<json::OrderedJson::object_t&>();
    json::OrderedJson holder = json::OrderedJson::object();
    holder.get_ref<json::OrderedJson::object_t&>().emplace_back("Items", json::OrderedJson::array());
    items.emplace_back(id, std::move(holder));
    // Taken after the append and renewed for each id: if items had to grow, its holders would
    // change address and an older pointer would dangle.
    impl->rows = &items.back().second.get_ref<json::OrderedJson::object_t&>().back().second;
}

// The first error sticks: later rows are refused and Finish reports it, so a caller may ignore
// this result, as Keeper does.
bool KeeperJson::Writer::AddRow(const KeeperItem* row) {
    if (!impl->rows || !impl->error.empty()) {
        if (impl->error.empty()) impl->error = "a row was added before its id";
        return false;
    }
    if (!row) {
        impl->rows->push_back(nullptr);
        return true;
    }
    // Built apart from the list, so a row that fails halfway leaves no partial entry there.
    json::OrderedJson value;
    json::JsonResult written = json::ToJsonValue(*row, value, {.OmitDefaults = true});
    if (!written) {
        impl->error = "row \"" + row->Id + "\": " + written.Message;
        return false;
    }
    impl->rows->push_back(std::move(value));
    return true;
}

bool KeeperJson::Writer::Finish(std::string& out, std::string& error) {
    if (!impl->error.empty()) {
        error = impl->error;
        return false;
    }
    out = json::DumpJson(impl->root);
    return true;
}

bool KeeperJson::Read(std::string_view text, const RowFactory& newRow, const IdSink& addId, std::string& error) {
    json::OrderedJson root;
    if (json::JsonResult parsed = json::ParseOrdered(text, root); !parsed) {
        error = parsed.Message;
        return false;
    }
    if (!root.is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    // Only "Items" is looked up; "Type" is not compared with anything here.
    auto items = root.find("Items");
    if (items == root.end() || !items->is_object()) {
        error = "\"Items\" is missing or not an object";
        return false;
    }
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<KeeperItem>>>> read;
    read.reserve(items->size());
    // Maps an id to its index in read. If the ids come as gold, gem, gold, the second gold finds
    // index 0 and replaces those rows, leaving gold, gem.
    std::unordered_map<std::string, std::size_t> positions;
    for (auto& [id, holder] : items->items()) {
        const std::string where = "Items." + id;
        if (!holder.is_object()) {
            error = where + ": not an object";
            return false;
        }
        std::vector<std::shared_ptr<KeeperItem>> rows;
        // An id without its own list is a damaged text, not an empty id.
        auto list = holder.find("Items");
        if (list == holder.end()) {
            error = where + ": its \"Items\" member is missing";
            return false;
        }
        {
            if (!list->is_array()) {
                error = where + ".Items: not an array";
                return false;
            }
            // An empty list is accepted and yields an id without rows, so an id emptied by
            // Keeper::Remove survives a save and load.
            rows.reserve(list->size());
            std::size_t index = 0;
            for (const auto& rowJson : *list) {
                // The index counts from 0, so an error in the second row of gold is reported at
                // "Items.gold.Items[1]".
                const std::string rowPath = where + ".Items[" + std::to_string(index++) + "]";
                if (rowJson.is_null()) {
                    error = rowPath + ": a null row";
                    return false;
                }
                std::shared_ptr<KeeperItem> row = newRow();
                // The row is fresh: no need to read into a copy first.
                auto [type, address] = json::detail::TargetOf(*row);
                json::JsonResult r = json::FromJsonValue(rowJson, address, *type,
                                                          {json::MissingMembers::TypeDefault, false}, rowPath);
                if (!r) {
                    error = r.Message;
                    return false;
                }
                rows.push_back(std::move(row));
            }
        }
        // A repeated id: the later one wins, as a dictionary read would have it.
        if (auto seen = positions.find(id); seen != positions.end()) {
            read[seen->second].second = std::move(rows);
        } else {
            positions.emplace(id, read.size());
            read.emplace_back(id, std::move(rows));
        }
    }
    // Ids are distinct by now, so addId gets each one once, at the place where it first occurred.
    for (auto& [id, rows] : read) addId(std::move(id), std::move(rows));
    return true;
}

// Equal texts give equal tags, so log lines about the same table text can be matched.
std::string KeeperJson::LogTag(std::string_view text) {
    return "length=" + std::to_string(text.size()) + ", sha256=" + engine::Hash::Short(text);
}
