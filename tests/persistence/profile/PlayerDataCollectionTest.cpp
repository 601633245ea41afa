/*
 * Checks how the collection service turns the game's tables and inventory into the lists kept in a
 * profile. Modification rows say whether an id is a tech, a building or a facility, resource rows
 * say whether it is raw or crafted, and the inventory supplies the amounts. A test fills these
 * three sources and then reads the service's getters. The inventory and resource keepers are
 * singletons, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/inventory/InventoryKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "persistence/profile/GameDataCollectionService.h"

namespace {

// Modification table held in memory. The type is stored beside the row because the service asks
// for rows by type, and the rows keep the order in which they were added, which the expected lists
// rely on.
class Modifications final : public IInventoryModifications {
public:
    void Row(const std::string& id, const std::string& type) {
        auto row = std::make_shared<KeeperItem>();
        row->Id = id;
        rows.push_back({row, type});
    }
    // Returns the first row with the id, or null when there is none.
    std::shared_ptr<KeeperItem> FindModification(const std::string& id) override {
        for (auto& r : rows)
            if (r.first->Id == id) return r.first;
        return nullptr;
    }
    std::string ActivationEffectIdOf(const KeeperItem&) override { return {}; }
    std::string ModificationTypeOf(const KeeperItem& m) override {
        // Compares ids rather than pointers, so a copy of a row still finds its type. An unknown
        // id gives an empty type.
        for (auto& r : rows)
            if (r.first->Id == m.Id) return r.second;
        return {};
    }
    std::vector<std::shared_ptr<KeeperItem>> GetByModificationType(const std::string& type) override {
        std::vector<std::shared_ptr<KeeperItem>> found;
        for (auto& r : rows)
            if (r.second == type) found.push_back(r.first);
        return found;
    }
    bool CanUse(KeeperItem&) override { return false; }
    void TryDoActiveEffect(KeeperItem&, bool) override {}

private:
    std::vector<std::pair<std::shared_ptr<KeeperItem>, std::string>> rows;
};

class PlayerDataCollection : public ::testing::Test {
protected:
    // Reset runs before and after each test: before, to drop what other tests in the process left
    // in the singletons, and after, to leave nothing for the next.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
    }
    // Puts an item with this amount into the inventory singleton. An id that is never passed here
    // has no item at all.
    void Count(const std::string& id, float count) {
        auto item = std::make_shared<InventoryItem>();
        item->Id = id;
        item->Count = count;
        InventoryKeeper::Instance().Add(item);
    }
    // The description is what sorts a resource into the raw or the crafted list.
    void ResourceRow(const std::string& id, const std::string& description) {
        auto row = std::make_shared<Resource>();
        row->Id = id;
        row->DebugDescription = description;
        ResourcesKeeper::Instance().Add(row);
    }
    Modifications modifications;
};

TEST_F(PlayerDataCollection, StatisticsFollowTheTablesAndTheTruncatedCounts) {
    modifications.Row("!tech_fire", "TechGetted");
    modifications.Row("!tech_wheel", "TechGetted");
    // No count is given for this tech, so it must be missing from the result; the same holds for
    // "dust" among the resources.
    modifications.Row("!tech_none", "TechGetted");
    modifications.Row("!house", "BuildingGetted");
    modifications.Row("!hut", "BuildingGetted");
    modifications.Row("!well", "FacilitiesGetted");
    ResourceRow("wood", "Raw");
    ResourceRow("plank", "craft");
    ResourceRow("dust", "Raw");
    Count("!tech_fire", 1);
    // A tech counts as researched when its amount is not zero, so -1 is enough.
    Count("!tech_wheel", -1);  // still researched
    // Amounts are cut to whole numbers, not rounded: 3.7 becomes 3 and 100.9 becomes 100. The 0.5
    // below becomes 0, and the hut drops out of the list.
    Count("!house", 3.7f);
    Count("!hut", 0.5f);  // not one whole building
    Count("!well", 2);
    Count("wood", 100.9f);
    Count("plank", 7);

    GameDataCollectionService collection(&modifications);
    EXPECT_EQ(collection.GetAllResearchedTechs(), (std::vector<std::string>{"!tech_fire", "!tech_wheel"}));
    // Buildings and facilities lose the leading "!" of their id, while the techs above keep it.
    EXPECT_EQ(collection.GetBoughtBuildings(), (Data::CountMap{{"house", 3}}));
    EXPECT_EQ(collection.GetBoughtFacilities(), (Data::CountMap{{"well", 2}}));
    EXPECT_EQ(collection.GetCurrentRawRecources(), (Data::CountMap{{"wood", 100}}));
    EXPECT_EQ(collection.GetCurrentCraftRecources(), (Data::CountMap{{"plank", 7}}));
    // Until a function for the signed-in user is set, the id is the text "none". The getter
    // consults that function when called, so setting it later on the same object is enough.
    EXPECT_EQ(collection.GetGooglePlusID(), "none");
    collection.SignedInUserId = [] { return std::string("g-1"); };
    EXPECT_EQ(collection.GetGooglePlusID(), "g-1");
}

}  // namespace
