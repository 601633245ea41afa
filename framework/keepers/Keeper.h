#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/keepers/IKeeper.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/keepers/KeeperItem.h"
#include "framework/keepers/KeeperJson.h"
#include "framework/singletons/SerializablePlainSingleton.h"

// Listeners get the row, or nothing at the end of a batch.
using KeeperItemEvent = KeeperEvent<const std::shared_ptr<KeeperItem>&>;
using KeeperItemsEvent = KeeperEvent<const std::vector<std::shared_ptr<KeeperItem>>&>;

namespace KeeperDetail {
// Asks the model to read a keeper's own file through the game-data walk
// (defined with the model, which this header cannot include).
void LoadStaticKeeperFile(const std::string& path, const std::string& keeperClass);
}  // namespace KeeperDetail

// A process-wide table of rows of one type, grouped by string id; an id may
// hold several rows. Ids keep the order in which they were first stored.
//
// Rows are shared: the table, listeners, query results and callers holding a
// row all keep it alive, so nothing dangles when a row is removed or the
// table is reloaded. Rows are identified by address, never by value.
//
// A keeper class:
//     class EffectsKeeper final : public Keeper<EffectsKeeper, Effect> {
//     public:
//         explicit EffectsKeeper(Token);
//         std::string DebugDescription;
//     };
//     // EffectsKeeper.cpp (with the constructor, so linking the class links this)
//     EffectsKeeper::EffectsKeeper(Token) {}
//     REGISTER_KEEPER(EffectsKeeper);
//
// Overriding one Add (or Remove) hides the other overload: bring it back with
// `using Keeper::Add;` in the derived class.
//
// Main thread only (the mutators check it in debug builds); nothing here is locked.
template <typename TKeeper, typename TKeeperItem>
class Keeper : public SerializablePlainSingleton<TKeeper>, public IKeeper {
    static_assert(std::is_base_of_v<KeeperItem, TKeeperItem>, "a keeper's rows are KeeperItems");

public:
    using ItemType = TKeeperItem;
    using ItemPtr = std::shared_ptr<TKeeperItem>;
    using ItemList = std::vector<ItemPtr>;

    // The rows of one id.
    class KeeperInnerItem {
    public:
        KeeperInnerItem() = default;
        explicit KeeperInnerItem(ItemPtr first) { Items.push_back(std::move(first)); }

        ItemList Items;

        // Each row's own Clone, in order; a clone of another type than the
        // row type becomes an empty entry.
        std::shared_ptr<KeeperInnerItem> Clone() const {
            auto copy = std::make_shared<KeeperInnerItem>();
            copy->Items.reserve(Items.size());
            for (const ItemPtr& row : Items) {
                std::shared_ptr<KeeperItem> clone;
                if (row) clone = row->Clone();
                copy->Items.push_back(std::dynamic_pointer_cast<TKeeperItem>(clone));
            }
            return copy;
        }
    };

    // Ids to their rows, in first-stored order.
    class Table {
    public:
        using Entry = std::pair<std::string, std::shared_ptr<KeeperInnerItem>>;

        Table() = default;
        Table(Table&&) noexcept = default;
        Table& operator=(Table&&) noexcept = default;
        // A plain copy would share the holders: use the keeper's ItemsClone.
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;

        const std::vector<Entry>& Entries() const { return entries; }
        std::size_t IdCount() const { return entries.size(); }
        KeeperInnerItem* Find(const std::string& id) const {
            auto it = index.find(id);
            return it == index.end() ? nullptr : entries[it->second].second.get();
        }
        // A new id goes last; a known id keeps its place and gets the new holder.
        KeeperInnerItem& Put(std::string id, std::shared_ptr<KeeperInnerItem> holder) {
            if (auto it = index.find(id); it != index.end()) {
                entries[it->second].second = std::move(holder);
                return *entries[it->second].second;
            }
            index.emplace(id, entries.size());
            entries.emplace_back(std::move(id), std::move(holder));
            return *entries.back().second;
        }
        void Clear() {
            entries.clear();
            index.clear();
        }

    private:
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> index;
    };

    // The walk: ids in table order, each id's rows by index from 0. An id's
    // row count is read when the walk reaches it, so rows appended to that id
    // meanwhile are not visited. If ids are added or the table is cleared or
    // reloaded during a walk, the walk logs an error and ends.
    class Iterator {
    public:
        using value_type = ItemPtr;
        using difference_type = std::ptrdiff_t;
        using reference = const ItemPtr&;
        using pointer = const ItemPtr*;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        reference operator*() const { return keeper->items.Entries()[id].second->Items[row]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++row;
            Settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const {
            if (!keeper || !other.keeper) return keeper == other.keeper;
            return keeper == other.keeper && id == other.id && row == other.row;
        }

    private:
        friend class Keeper;
        explicit Iterator(const Keeper* walked) : keeper(walked), version(walked->idVersion) {
            const auto& entries = keeper->items.Entries();
            rowCount = entries.empty() ? 0 : entries.front().second->Items.size();
            Settle();
        }
        void Settle() {
            while (keeper) {
                if (keeper->idVersion != version) {
                    engine::Debug::LogError(keeper->KeeperClassName() +
                                            ": the table's ids changed during a walk; the walk stops");
                    keeper = nullptr;
                    return;
                }
                const auto& entries = keeper->items.Entries();
                if (id >= entries.size()) {
                    keeper = nullptr;
                    return;
                }
                if (row < rowCount && row < entries[id].second->Items.size()) return;
                ++id;
                row = 0;
                rowCount = id < entries.size() ? entries[id].second->Items.size() : 0;
            }
        }

        const Keeper* keeper = nullptr;
        std::size_t id = 0;
        std::size_t row = 0;
        std::size_t rowCount = 0;
        uint64_t version = 0;
    };

    KeeperItemEvent OnAddItem;
    // Declared for subscribers; batches report through OnAddItem instead.
    KeeperItemsEvent OnAddItems;
    KeeperItemEvent OnDeleteItem;

    const std::string& KeepersRemoteProgressSaveDate() const { return keepersRemoteProgressSaveDate; }
    // The text the last SelfLoad read.
    const std::string& KeeprsLoadedProgress() const { return keeprsLoadedProgress; }

    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }

    // <streaming assets>/Keepers/<class>.json
    virtual std::string ConfigPath() const {
        return engine::Application::StreamingAssetsPath().string() + "/Keepers/" + KeeperClassName() + ".json";
    }
    // The preference key of SelfSave and SelfLoad.
    virtual std::string ConfigProgressPath() const { return "KEEPERS_PROGRESS/Keepers/" + KeeperClassName() + ".json"; }

    virtual void SelfSave() {
        std::string text;
        // Keep the stored copy rather than replace it with nothing.
        if (!TrySaveInventoryKeeperToJson(items, text)) return;
        engine::PlayerPrefs::SetString(ConfigProgressPath(), text);
        engine::PlayerPrefs::Save();
    }
    virtual void SelfLoad(bool /*load*/) {
        std::string text = engine::PlayerPrefs::GetString(ConfigProgressPath(), "");
        if (KeeperClassName() == "InventoryKeeper") {
            engine::Debug::Log("InventoryKeeper.SelfLoad.EXIST INVENTORY: " + KeeperJson::LogTag(text));
        } else {
            LoadInventoryFromJson(text);
        }
        keeprsLoadedProgress = std::move(text);
    }

    // Replaces the table from keeper JSON. Empty text: true, nothing changes.
    // The text is read into a new table, which takes the old one's place only
    // when every row has been read and validated; on failure the error is
    // logged, false returned and the table left as it was.
    bool LoadInventoryFromJson(const std::string& json) override {
        engine::AssertMainThread("Keeper::LoadInventoryFromJson");
        if (json.empty()) return true;
        RowType();
        Table loaded;
        std::string error;
        try {
            bool ok = KeeperJson::Read(
                json, [] { return std::shared_ptr<KeeperItem>(std::make_shared<TKeeperItem>()); },
                [&loaded](std::string id, std::vector<std::shared_ptr<KeeperItem>> rows) {
                    auto holder = std::make_shared<KeeperInnerItem>();
                    holder->Items.reserve(rows.size());
                    for (auto& row : rows) holder->Items.push_back(std::static_pointer_cast<TKeeperItem>(std::move(row)));
                    loaded.Put(std::move(id), std::move(holder));
                },
                error);
            if (ok) {
                for (const auto& entry : loaded.Entries())
                    for (const ItemPtr& row : entry.second->Items) row->Validate();
            }
            if (!ok) {
                engine::Debug::LogError("KEEPER.LoadFromJson. " + KeeperClassName() + ": " + error);
                return false;
            }
        } catch (const std::exception& e) {
            engine::Debug::LogError("KEEPER.LoadFromJson. " + KeeperClassName() + ": " + e.what());
            return false;
        }
        items = std::move(loaded);
        ++idVersion;
        ++revision;
        return true;
    }

    // While a batch is open, Add and Remove raise nothing; EndUpdate then
    // raises OnAddItem once with no row. Batches do not nest.
    virtual void BeginUpdate() { updateStarted = true; }
    virtual void EndUpdate() {
        RaiseAddItem(nullptr);
        updateStarted = false;
    }

    // False when Validate refuses the row (or there is no row).
    virtual bool Add(ItemPtr item) {
        engine::AssertMainThread("Keeper::Add");
        if (!item) {
            engine::Debug::LogError(KeeperClassName() + ".Add: no row to add");
            return false;
        }
        if (!Validate(item)) return false;
        StoreRow(item);
        if (!updateStarted) RaiseAddItem(item);
        return true;
    }
    // How many of the rows were added.
    virtual int Add(const ItemList& rows) {
        // A copy: rows may be one of this table's own lists.
        const ItemList copy = rows;
        int added = 0;
        for (const ItemPtr& row : copy)
            if (Add(row)) ++added;
        return added;
    }
    // False for a missing row, an id the table lacks, or a row that is not in
    // its id's list (compared by address). An emptied id stays in the table.
    virtual bool Remove(const ItemPtr& i) {
        engine::AssertMainThread("Keeper::Remove");
        if (!i) return false;
        KeeperInnerItem* holder = items.Find(i->Id);
        if (!holder) return false;
        auto& list = holder->Items;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it != i) continue;
            const ItemPtr removed = *it;
            list.erase(it);
            ++revision;
            if (!updateStarted) RaiseDeleteItem(removed);
            return true;
        }
        return false;
    }
    virtual int Remove(const ItemList& rows) {
        const ItemList copy = rows;
        int removed = 0;
        for (const ItemPtr& row : copy)
            if (Remove(row)) ++removed;
        return removed;
    }
    // The admission test of Add.
    virtual bool Validate(const ItemPtr& /*obj*/) { return true; }
    // Removes every id and row; raises nothing.
    virtual void Clear() {
        engine::AssertMainThread("Keeper::Clear");
        items.Clear();
        ++idVersion;
        ++revision;
    }

    // The first row of id; null also when the id's list is empty.
    ItemPtr GetById(const std::string& id) const {
        KeeperInnerItem* holder = items.Find(id);
        return holder && !holder->Items.empty() ? holder->Items.front() : nullptr;
    }
    // The id's live list (it follows later changes), or an empty list when the
    // table lacks the id. Valid until the table is cleared or reloaded.
    const ItemList& GetAllById(const std::string& id) const {
        static const ItemList none;
        KeeperInnerItem* holder = items.Find(id);
        return holder ? holder->Items : none;
    }
    // The id's live list, changes through it change the table; null when the
    // table lacks the id.
    ItemList* GetAllByIdUnsafe(const std::string& id) {
        engine::AssertMainThread("Keeper::GetAllByIdUnsafe");
        ++revision;
        KeeperInnerItem* holder = items.Find(id);
        return holder ? &holder->Items : nullptr;
    }
    ItemList GetAllItems() const {
        ItemList all;
        for (const ItemPtr& row : *this) all.push_back(row);
        return all;
    }
    ItemList FindAll(const std::function<bool(const ItemPtr&)>& predicate) const {
        ItemList found;
        for (const ItemPtr& row : *this)
            if (predicate(row)) found.push_back(row);
        return found;
    }
    // As FindAll over a snapshot of the per-id lists, so the predicate may add
    // rows and ids: new ids are not visited, rows appended to an id are.
    ItemList FindAllFor(const std::function<bool(const ItemPtr&)>& predicate) const {
        std::vector<std::shared_ptr<KeeperInnerItem>> holders;
        holders.reserve(items.IdCount());
        for (const auto& entry : items.Entries()) holders.push_back(entry.second);
        ItemList found;
        for (const auto& holder : holders) {
            for (std::size_t i = 0; i < holder->Items.size(); ++i) {
                const ItemPtr row = holder->Items[i];
                if (predicate(row)) found.push_back(row);
            }
        }
        return found;
    }
    int Count() const override {
        int count = 0;
        for (auto it = begin(); it != end(); ++it) ++count;
        return count;
    }
    // The table itself, read-only (for copies that need the ids).
    const Table& ItemsTable() const { return items; }
    // The same ids in the same order, each holder replaced by its Clone.
    Table ItemsClone() const {
        Table copy;
        for (const auto& [id, holder] : items.Entries()) copy.Put(id, holder->Clone());
        return copy;
    }

    std::string SaveDataToJson() const override { return SaveInventoryKeeperToJson(items); }
    // The keeper JSON text of table; empty (with the reason logged) when a row
    // cannot be written, e.g. holds NaN.
    std::string SaveInventoryKeeperToJson(const Table& table) const {
        std::string text;
        TrySaveInventoryKeeperToJson(table, text);
        return text;
    }
    // As above, with the outcome; out is set only on success.
    bool TrySaveInventoryKeeperToJson(const Table& table, std::string& out) const {
        RowType();
        KeeperJson::Writer writer(KeeperClassName(), table.IdCount());
        for (const auto& [id, holder] : table.Entries()) {
            writer.BeginId(id);
            for (const ItemPtr& row : holder->Items) writer.AddRow(row.get());
        }
        std::string error;
        if (!writer.Finish(out, error)) {
            engine::Debug::LogError("KEEPER.SaveToJson. " + KeeperClassName() + ": " + error);
            return false;
        }
        return true;
    }

    // IKeeper
    const std::string& KeeperClassName() const override {
        static const std::string name = engine::reflect::detail::UnqualifiedName(typeid(TKeeper));
        return name;
    }
    const engine::reflect::TypeInfo& RowType() const override { return engine::reflect::TypeInfo::Of<TKeeperItem>(); }
    std::shared_ptr<KeeperItem> NewRow() const override {
        RowType();
        return std::make_shared<TKeeperItem>();
    }
    bool AddRow(const std::shared_ptr<KeeperItem>& row) override {
        auto typed = std::dynamic_pointer_cast<TKeeperItem>(row);
        return typed ? Add(std::move(typed)) : false;
    }
    void ForEachRow(const std::function<bool(const std::shared_ptr<KeeperItem>&)>& visit) const override {
        for (const ItemPtr& row : *this)
            if (!visit(row)) return;
    }
    uint64_t Revision() const override { return revision; }

protected:
    Keeper() = default;

    // Self-loading keepers fill themselves at creation: from their own file
    // (static loading) or from their preference slot.
    virtual bool EnableSelfLoading() const { return false; }
    virtual bool EnableStaticLoading() const { return true; }

    void OnInit() override {
        if (!EnableSelfLoading()) return;
        if (EnableStaticLoading())
            KeeperDetail::LoadStaticKeeperFile(ConfigPath(), KeeperClassName());
        else
            SelfLoad(true);
    }

    bool UpdateStarted() const { return updateStarted; }
    Table& ItemsTable() {
        ++revision;
        return items;
    }

    // Appends the row to its id's list, or stores a new id last.
    void StoreRow(const ItemPtr& item) {
        ++revision;
        if (KeeperInnerItem* holder = items.Find(item->Id)) {
            holder->Items.push_back(item);
            return;
        }
        items.Put(item->Id, std::make_shared<KeeperInnerItem>(item));
        ++idVersion;
    }
    void RaiseAddItem(const ItemPtr& item) {
        ++revision;
        OnAddItem.Invoke([](const std::string& what) { engine::Debug::LogError("OnAddItem exception " + what); },
                         std::shared_ptr<KeeperItem>(item));
    }
    void RaiseDeleteItem(const ItemPtr& item) {
        ++revision;
        OnDeleteItem.Invoke([](const std::string& what) { engine::Debug::Log("OnDeleteItem exception " + what); },
                            std::shared_ptr<KeeperItem>(item));
    }

private:
    Table items;
    std::string keeprsLoadedProgress;
    std::string keepersRemoteProgressSaveDate = "_ _ _ _ _";
    bool updateStarted = false;
    // Changes whenever ids are added or the table is replaced; a walk checks it.
    uint64_t idVersion = 0;
    uint64_t revision = 0;
};
