/*
 * Runs the developer cheats against the real keeper singletons and checks the item counts,
 * clipboard text and events that result. The fixture drops those singletons before and after each
 * test, so a test registers the items it needs with Item and reads them back through the bridge
 * with Count. The clipboard pointer and the free-purchases flag live outside the fixture, so
 * TearDown puts both back. Everything here is built only when the developer tools are compiled in.
 */
#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/services/Cheats.h"
#include "framework/signals/EventController.h"
#include "framework/signals/IEventSubscriber.h"
#include "services/devtools/DevCheats.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

// The text is public so that a test can set what a cheat will read and look at what it wrote.
class MemoryClipboard final : public DevTools::IClipboard {
public:
    std::string Read() override { return text; }
    void Write(const std::string& value) override { text = value; }
    std::string text;
};

class EventLog final : public IEventSubscriber {
public:
    void OnEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

class CheatsTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Reset();
        // Made after the reset, so that the link and the bridge belong to this test's keepers and
        // not to those of the test before.
        link = std::make_unique<ModificationsInventoryLink>();
        InventoryBridge::Instance();
        DevTools::Cheats::SetClipboard(&clipboard);
    }
    void TearDown() override {
        // The cheats hold a pointer to a member of this fixture, so it has to be taken back before
        // the fixture is destroyed.
        DevTools::Cheats::SetClipboard(nullptr);
        ::Cheats::SetFreePurchases(false);
        link.reset();
        Reset();
        ServicesTest::TearDown();
    }
    static void Reset() {
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        ModificationsKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        EffectsKeeper::ResetInstance();
        RulesKeeper::ResetInstance();
        EventController::ResetInstance();
    }
    // Registers the resource first, then adds it to the inventory at zero and writes maximum and
    // count straight onto the keeper item. The starting amount therefore doesn't depend on how an
    // add treats maximums. The tests pass -1 for an item without a maximum.
    void Item(const std::string& id, float count, float max, bool raw = false, const std::string& tag = "") {
        auto resource = std::make_shared<Resource>();
        resource->Id = id;
        resource->IsRaw = raw;
        resource->Tag = tag;
        resource->MaxCountAtStart = max;
        ResourcesKeeper::Instance().Add(resource);
        InventoryKeeper::Instance().Add(id, 0);
        auto item = InventoryKeeper::Instance().GetById(id);
        ASSERT_TRUE(item);
        item->MaxCount = max;
        item->Count = count;
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

    std::unique_ptr<ModificationsInventoryLink> link;
    MemoryClipboard clipboard;
};

// Each item covers one case: wood is raw with a maximum and goes from 3 to 50, food is raw but has
// no maximum and stays at 4, and the spear isn't raw and stays at 1.
TEST_F(CheatsTest, MaxResourcesFillsOnlyRawItemsWithAMaximumAndRaisesNoEvent) {
    Item("wood", 3, 50, true);
    Item("food", 4, -1, true);
    Item("spear", 1, 20, false, "Crafted");
    int events = 0;
    InventoryBridge::Instance().OnAddItem().AddListener([&](const std::shared_ptr<KeeperItem>&) { ++events; });
    DevTools::Cheats::AddMaxResources();
    EXPECT_FLOAT_EQ(Count("wood"), 50);
    EXPECT_FLOAT_EQ(Count("food"), 4);
    EXPECT_FLOAT_EQ(Count("spear"), 1);
    // Read before the craft cheat runs, so the count covers the filling cheat alone.
    EXPECT_EQ(events, 0);

    DevTools::Cheats::AddCraftItems();
    EXPECT_FLOAT_EQ(Count("spear"), 20) << "added, then held to its maximum";
}

TEST_F(CheatsTest, UnlockTabsTwiceCountsTwoAndPostsTabsUpdatedTwice) {
    // Without a maximum the second unlock can take a tab from 1 to 2; a maximum of 1 could hide
    // it.
    for (const std::string& tab : DevTools::Cheats::TabIds) Item(tab, 0, -1);
    EventLog log;
    EventController::Instance().Subscribe("TabsUpdated", log);
    DevTools::Cheats::UnlockTabs();
    DevTools::Cheats::UnlockTabs();
    for (const std::string& tab : DevTools::Cheats::TabIds) EXPECT_FLOAT_EQ(Count(tab), 2) << tab;
    EXPECT_EQ(log.events, (std::vector<std::string>{"TabsUpdated", "TabsUpdated"}));
}

TEST_F(CheatsTest, ShipsComeWithRoomForTheirSupplies) {
    Item("!sailor", 0, -1);
    Item("!galley", 0, -1);
    // The supplies start with a maximum of 5, and the check below wants 10, so the ships cheat has
    // to make room as well as add.
    Item("supplies", 0, 5, true);
    Item("diamond", 0, -1);
    DevTools::Cheats::AddSomeShips();
    DevTools::Cheats::AddDiamonds();
    EXPECT_FLOAT_EQ(Count("!sailor"), 10);
    EXPECT_FLOAT_EQ(Count("!galley"), 2);
    EXPECT_FLOAT_EQ(Count("supplies"), 10);
    EXPECT_FLOAT_EQ(Count("diamond"), 1000);
}

// Two classes named Cheats are in play: the developer one flips the flag, and the global one,
// written with a leading ::, holds it.
TEST_F(CheatsTest, FreePurchasesToggleThroughTheCheats) {
    EXPECT_FALSE(::Cheats::FreePurchases());
    DevTools::Cheats::ToogleFreePurchases();
    EXPECT_TRUE(::Cheats::FreePurchases());
    DevTools::Cheats::ToogleFreePurchases();
    EXPECT_FALSE(::Cheats::FreePurchases());
}

TEST_F(CheatsTest, ClipboardTagLinesAreReplacedOnceAndTheNeedLoadMarkerComesAndGoes) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // In the first case both tagged lines go and one new line takes the place of the first, so
    // four lines become three. In the last, the empty text counts as one empty line, which is why
    // the result starts with a line break.
    const std::vector<Case> cases = {
        {"tag on lines two and four", "first\n{progress}old\nthird\n{progress}older", "first\n{progress}new\nthird"},
        {"no tag: appended", "first", "first\n{progress}new"},
        {"empty clipboard", "", "\n{progress}new"},
    };
    for (const Case& c : cases) {
        clipboard.text = c.before;
        DevTools::Cheats::ChangeClipboard("{progress}", "new");
        EXPECT_EQ(clipboard.text, c.after) << c.name;
    }
    // The marker is already there, so adding it again must change nothing. Removing it also takes
    // the line break before it.
    clipboard.text = "{progress}p\n{needload}";
    DevTools::Cheats::AddNeedLoad();
    EXPECT_EQ(clipboard.text, "{progress}p\n{needload}");
    DevTools::Cheats::RemoveNeedLoad();
    EXPECT_EQ(clipboard.text, "{progress}p");
    DevTools::Cheats::ClearClipboard();
    EXPECT_EQ(clipboard.text, "");

    // The game's own clipboard keeps nothing.
    DevTools::Cheats::SetClipboard(nullptr);
    // With no clipboard set, Clipboard() still returns an object that can be written and read; the
    // written text just doesn't come back.
    DevTools::Cheats::ChangeClipboard("{inventory}", "x");
    EXPECT_EQ(DevTools::Cheats::Clipboard().Read(), "");
}

TEST_F(CheatsTest, TheDebugConsoleActionsOnlyRaiseTheirEvents) {
    Item("diamond", 0, -1);
    auto& options = DevTools::DebugConsoleOptions::Current();
    // Nobody listens yet, so neither action may touch the inventory or the flag.
    options.AddDiamonds();
    options.ToogleFreePurchases();
    EXPECT_FLOAT_EQ(Count("diamond"), 0);
    EXPECT_FALSE(::Cheats::FreePurchases());
    int raised = 0;
    DevTools::DebugConsoleOptions::AddDiamondsEvent.push_back([&] { ++raised; });
    options.AddDiamonds();
    // The handler list is static and the lambda refers to a local counter, so it must be emptied
    // before the test ends. This drops every handler in the list.
    DevTools::DebugConsoleOptions::AddDiamondsEvent.clear();
    EXPECT_EQ(raised, 1);
}

}  // namespace

#endif
