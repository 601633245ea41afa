/*
 * Gives inventory tests a scripted source of modifications and a clean set of keeper singletons.
 * FakeModifications answers lookups from rows a test adds and records the switch requests it
 * receives. InventoryFixture binds that fake and a manual clock before a test, collects warning
 * and error log lines meanwhile, and undoes the bindings afterwards. A derived fixture that
 * overrides SetUp or TearDown has to call the base one as well, or singleton state carries over
 * between tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "tests/economy/EconomyRows.h"

namespace inventory_test {

using economy_test::ResourceShape;

// Modification rows as the inventory sees them: ids, types, activation
// effects, purchase tests and the on/off switches it asked for.
class FakeModifications final : public IInventoryModifications {
public:
    struct Row {
        std::shared_ptr<KeeperItem> Item;
        std::string Type;
        std::string ActivationEffectId;
        bool CanUse = false;
    };

    // Ids should be unique: adding one again replaces its row but lists the id a second time in
    // the order, so GetByModificationType would return the new item twice.
    std::shared_ptr<KeeperItem> AddRow(const std::string& id, std::string type = "JobsGetted",
                                       std::string activationEffectId = "", bool canUse = false) {
        auto item = std::make_shared<KeeperItem>();
        item->Id = id;
        order.push_back(id);
        rows[id] = {item, std::move(type), std::move(activationEffectId), canUse};
        return item;
    }

    std::shared_ptr<KeeperItem> FindModification(const std::string& id) override {
        auto it = rows.find(id);
        return it == rows.end() ? nullptr : it->second.Item;
    }
    // Unlike FindModification, which answers null for an unknown id, this getter and the others
    // that take an item throw std::out_of_range when its id has no row.
    std::string ActivationEffectIdOf(const KeeperItem& m) override { return rows.at(m.Id).ActivationEffectId; }
    std::string ModificationTypeOf(const KeeperItem& m) override { return rows.at(m.Id).Type; }
    std::vector<std::shared_ptr<KeeperItem>> GetByModificationType(const std::string& type) override {
        std::vector<std::shared_ptr<KeeperItem>> found;
        // Walks the insertion order rather than the sorted map, so rows added as "b", "a" come
        // back as "b", "a".
        for (const auto& id : order)
            if (rows.at(id).Type == type) found.push_back(rows.at(id).Item);
        return found;
    }
    bool CanUse(KeeperItem& m) override { return rows.at(m.Id).CanUse; }
    void TryDoActiveEffect(KeeperItem& m, bool isActive) override {
        // Recorded before the throw, so a test can still see which switch was attempted when it
        // made the call fail.
        switches.emplace_back(m.Id, isActive);
        if (throwOnSwitch) throw std::runtime_error("switch failed");
    }

    std::vector<std::pair<std::string, bool>> switches;
    bool throwOnSwitch = false;

private:
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
};

// Fresh singletons, a manual clock and the log lines of each test.
class InventoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Also reset before the test, so state left by a test outside this fixture cannot leak in.
        ResetAll();
        engine::Time::SetCurrent(&clock);
        InventoryModifications::Bind(&modifications);
        // The callback captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        listener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        // The bound modifications and clock are members of the fixture; clearing the global
        // pointers keeps them from dangling after the test.
        InventoryModifications::Bind(nullptr);
        engine::Time::SetCurrent(nullptr);
        ResetAll();
    }
    static void ResetAll() {
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        EffectsKeeper::ResetInstance();
    }

    std::shared_ptr<Resource> AddResource(const std::string& id, ResourceShape shape = {}) {
        return economy_test::AddResourceRow(id, shape);
    }
    std::shared_ptr<Effect> AddEffect(const std::string& id, const std::string& targetId, const std::string& attribute,
                                      const std::string& resultType, float amount) {
        return economy_test::AddEffectRow(id, targetId, attribute, resultType, amount);
    }

    InventoryKeeper& Keeper() { return InventoryKeeper::Instance(); }
    InventoryBridge& Bridge() { return InventoryBridge::Instance(); }
    float CountOf(const std::string& id) { return Keeper().GetCountOf(id); }
    // Keeps the order and the duplicates of the collected entries, so tests can compare both.
    std::vector<std::string> BufferIds() {
        std::vector<std::string> ids;
        for (const auto& entry : Keeper().GetCollectedModificators()) ids.push_back(entry.Item->Id);
        return ids;
    }

    engine::ManualClock clock;
    FakeModifications modifications;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    int listener = 0;
};

}  // namespace inventory_test
