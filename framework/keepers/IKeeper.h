#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "framework/keepers/KeeperItem.h"

// What the model loader and keeper queries need of any keeper without knowing
// its row type.
class IKeeper {
public:
    virtual ~IKeeper() = default;

    // The class name the game data and keeper JSON use ("ResourcesKeeper").
    virtual const std::string& KeeperClassName() const = 0;
    virtual const engine::reflect::TypeInfo& RowType() const = 0;
    // A new row of the row type with its constructor's values.
    virtual std::shared_ptr<KeeperItem> NewRow() const = 0;
    // The keeper's own Add when row is of the row type; false otherwise.
    virtual bool AddRow(const std::shared_ptr<KeeperItem>& row) = 0;
    // The walk over every row; visit returns false to stop early.
    virtual void ForEachRow(const std::function<bool(const std::shared_ptr<KeeperItem>&)>& visit) const = 0;
    virtual int Count() const = 0;
    virtual bool LoadInventoryFromJson(const std::string& json) = 0;
    virtual std::string SaveDataToJson() const = 0;
    // Moves on whenever the table changes or announces a change (a row added,
    // removed, counted up, the table cleared or reloaded, or handed out for
    // editing); what was read from the table before is then stale.
    virtual uint64_t Revision() const = 0;
};

// The registry entry of a keeper class: reaches its process-wide instance.
class KeeperClass {
public:
    virtual ~KeeperClass() = default;
    virtual IKeeper& Instance() const = 0;
};

template <typename TKeeper>
class KeeperClassOf final : public KeeperClass {
public:
    IKeeper& Instance() const override { return TKeeper::Instance(); }
};

namespace KeeperClasses {

// The instance of the keeper class registered under name; null for a name
// that is no keeper class.
IKeeper* Find(const std::string& className);
bool Contains(const std::string& className);

template <typename TKeeper>
bool Register(const std::string& className) {
    using Row = typename TKeeper::ItemType;
    // A row type shared by two keepers is already known: not a failure.
    engine::reflect::ClassRegistry<KeeperItem>::Register<Row>();
    return engine::reflect::ClassRegistry<KeeperClass>::Register(
        className, [] { return std::unique_ptr<KeeperClass>(std::make_unique<KeeperClassOf<TKeeper>>()); });
}

}  // namespace KeeperClasses

// Makes a keeper class and its row type known by name to the game-data walk
// and to keeper queries. One line in the keeper's own .cpp (a file the program
// already links for other reasons, so the static library keeps it):
//
//     REGISTER_KEEPER(EffectsKeeper);
#define KEEPER_DETAIL_CONCAT2(a, b) a##b
#define KEEPER_DETAIL_CONCAT(a, b) KEEPER_DETAIL_CONCAT2(a, b)
#define REGISTER_KEEPER(KeeperType)                                                \
    [[maybe_unused]] static const bool KEEPER_DETAIL_CONCAT(keeperRegistered_, __LINE__) = \
        ::KeeperClasses::Register<KeeperType>(#KeeperType)
