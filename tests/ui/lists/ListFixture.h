/*
 * Base fixture and helpers for list tests. Rows are put into the global keepers by the Add
 * helpers, handed to a list as a UIQueryResult, and read back from the scene through Cells and
 * Ids. The keepers, scene, clock, preferences and log are shared by the whole process, so
 * ResetListState runs before and after a test, and the fixture lends the engine its own clock and
 * store in between. Time moves when a test calls Frames.
 */
#pragma once

// Lists over small hand-made tables, on a manual clock of 60 frames a second,
// with the preferences in memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/anim/TweenManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "tests/economy/KeeperState.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"

namespace lists_test {

// A cell that shows its row's id and the inventory count of it at its last
// refresh, and counts its refreshes.
class CountCell : public UIQuerryBaseObjectSetter {
public:
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override {
        // The item must not be null, as its Id is read below. _currModification becomes null for a
        // row of any other kind.
        _currentObject = item;
        _currModification = std::dynamic_pointer_cast<Modification>(item);
        ++updates;
        // The count is a snapshot: if the inventory changes later, shownCount stays behind until
        // the next refresh, which lets a test tell a refreshed cell from a stale one.
        shownCount = InventoryBridge::Instance().GetCountOf(item->Id);
        // The label is optional. The cells of packed lists have no Text and skip this.
        if (auto* label = GetGameObject().GetComponent<engine::Text>()) label->SetText(item->Id);
    }
    int updates = 0;
    // Stays at -1 until the first refresh.
    float shownCount = -1;
    // Something only the cell itself knows, to see it survive a refresh.
    std::string state;
};

// Clears the global state that a list test touches. The scene goes first and the keepers last,
// because cells read the keepers, for example the inventory count in CountCell.
inline void ResetListState() {
    engine::SceneManager::ResetForTests();
    engine::Application::ResetForTests();
    engine::FrameEvents::Clear();
    engine::MainThread::Clear();
    engine::Screen::Reset();
    engine::Input::Reset();
    engine::TweenManager::ResetForTests();
    SelectedModificationHolder::ResetForTests();
    economy_test::ResetKeepers();
}

// The clock, store and log listener belong to the test object, while the engine holds plain
// pointers to them or a callback into it. They are therefore valid just from SetUp to TearDown.
class ListTest : public ::testing::Test {
public:
    // Table rows for any test, on the live screen too.
    static std::shared_ptr<Effect> AddEffect(const std::string& id, const std::string& target, float amount,
                                             const std::string& ruleId = "", const std::string& attribute = "Count") {
        auto effect = std::make_shared<Effect>();
        effect->Id = id;
        effect->TargetId = target;
        effect->TargetAttribute = attribute;
        // The result type is fixed, so effects made here add TargetAmount to the target's
        // attribute. A test that needs another type can change the returned row.
        effect->ResultType = "Add";
        effect->TargetAmount = amount;
        effect->RuleId = ruleId;
        EffectsKeeper::Instance().Add(effect);
        return effect;
    }
    static void AddRule(const std::string& id, const std::string& resource, const std::string& type, float amount) {
        auto rule = std::make_shared<Rule>();
        rule->Id = id;
        rule->ResourceId = resource;
        rule->RuleType = type;
        rule->Amount = amount;
        RulesKeeper::Instance().Add(rule);
    }

protected:
    void SetUp() override {
        ResetListState();
        clock.SetFrameStep(1.0 / 60.0);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        // Added after the reset, so lines logged while clearing an earlier test's state do not
        // count. Info lines are dropped, which lets a test assert that logged is empty when
        // nothing went wrong.
        logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
        LocalizationKeeper::Instance().SetCurrentLanguage("en");
    }
    void TearDown() override {
        // The loop shuts down first, while the clock, store and listener it may still use are in
        // place.
        loop.Shutdown();
        ResetListState();
        // The store, the listener's target and the clock are members that die with the test, so
        // the engine has to let go of them or it would keep dangling pointers.
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Debug::RemoveListener(logListener);
        engine::Time::SetCurrent(nullptr);
    }

    // With the step set in SetUp, 60 frames make one second. A test that changes the step changes
    // how much time a frame covers.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    // Matches any part of a line and looks at everything kept since SetUp, so an earlier step's
    // warning also counts.
    bool Logged(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    static std::shared_ptr<Resource> AddResource(const std::string& id, bool raw = true, float max = -1) {
        auto row = std::make_shared<Resource>();
        row->Id = id;
        row->IsRaw = raw;
        row->MaxCountAtStart = max;
        // The name's key is derived from the id: "gold" gets "gold_loc".
        row->NameLocId = id + "_loc";
        ResourcesKeeper::Instance().Add(row);
        return row;
    }
    // The row goes to the keeper and back to the caller, who can still change its fields before
    // putting it in a result.
    static std::shared_ptr<Modification> AddModification(const std::string& id, float sortOrder = 0,
                                                         const std::string& type = "Buildings") {
        auto row = std::make_shared<Modification>();
        row->Id = id;
        row->SortOrder = sortOrder;
        row->ModificationType = type;
        ModificationsKeeper::Instance().Add(row);
        return row;
    }
    // Keeps the given order and leaves Error untouched, so a list accepts the result. Taking base
    // pointers lets one result mix rows of different kinds.
    static UIQueryResult ResultOf(std::initializer_list<std::shared_ptr<KeeperItem>> items) {
        UIQueryResult result;
        for (const auto& item : items) result.Items.push_back(item);
        return result;
    }
    static std::shared_ptr<engine::Template> ParseTemplate(const std::string& json) {
        std::string error;
        auto parsed = engine::Template::Parse(json, "test", &error);
        // A parse failure marks the test as failed but does not stop it. The null template then
        // goes on to the list, so the parse message is the one to read first.
        EXPECT_TRUE(parsed) << error;
        return parsed;
    }
    // A cell of 200 x 100 with a label.
    static std::shared_ptr<engine::Template> CellTemplate(const std::string& cellClass = "CountCell") {
        // The class name is spliced into the JSON text, so it has to be one that templates can
        // create, as REGISTER_TEMPLATE_COMPONENT arranges for PackCell.
        return ParseTemplate(R"({"name": "Cell", "rect": {"sizeDelta": [200, 100]}, "components": [
            {"class": "Text", "fields": {"FontSize": 28}}, {"class": ")" + cellClass + R"("}]})");
    }

    // A list under a fresh root: its cells go under "Content".
    template <typename List = UIQueryListCreator>
    List& MakeList(engine::GameObject*& content, const std::string& cellClass = "CountCell") {
        engine::GameObject& root = engine::GameObject::Create("List");
        root.AddComponent<engine::RectTransform>().SetSizeDelta({800, 1200});
        engine::GameObject& holder = engine::GameObject::Create("Content", &root);
        holder.AddComponent<engine::RectTransform>().SetSizeDelta({800, 1200});
        content = &holder;
        // The list gets its template and parent after it is added, so the first result must not be
        // processed before this function returns. The content pointer handed out belongs to the
        // scene and ends with it.
        List& list = root.AddComponent<List>();
        list.ElementPrefab = CellTemplate(cellClass);
        list.ElementsParent = engine::RectTransform::Of(holder);
        return list;
    }
    static std::vector<CountCell*> Cells(engine::GameObject& content) {
        std::vector<CountCell*> cells;
        // Inactive cells are included. Cells marked for destruction can still be found in the
        // tree, so they are filtered out here.
        for (auto* cell : content.GetComponentsInChildren<CountCell>(true))
            if (!cell->GetGameObject().IsDestroyPending()) cells.push_back(cell);
        return cells;
    }
    static std::vector<std::string> Ids(engine::GameObject& content) {
        std::vector<std::string> ids;
        // A cell without a row shows up as "-", so it keeps its place in the comparison instead of
        // vanishing from it.
        for (auto* cell : Cells(content)) ids.push_back(cell->GetResultObject() ? cell->GetResultObject()->Id : "-");
        return ids;
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    std::vector<std::string> logged;
    int logListener = 0;
};

}  // namespace lists_test
