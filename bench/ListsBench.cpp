// A packed list of 200 buildings as a window shows them (the shipped pack
// template, a cell with an icon, a name and an owned count): the refresh
// after one purchase (the query, the diff and the cells refreshed in place,
// no drawing), and the first build of the whole list.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryPairListCreator.h"

namespace {

// A building cell: its name once, its owned count on every refresh.
class BenchCell : public UIQuerryBaseObjectSetter {
public:
    // Both handles are filled from the cell template, whose fields name the child objects "Name"
    // and "Count".
    engine::Handle<engine::Text> Name;
    engine::Handle<engine::Text> Count;

    // Writes only what differs: the name while its text is still empty, the count when the number
    // has changed. After one purchase, the other cells therefore set no text.
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override {
        _currentObject = item;
        // The cast is unchecked, so this cell may only be given Modification rows. The query below
        // reads ModificationsKeeper, which is filled with nothing else here.
        _currModification = std::static_pointer_cast<Modification>(item);
        if (Name && Name->GetText().empty()) Name->SetText(item->Id);
        // The owned count is kept under the building's id with a "!" in front: row "b7" reads
        // "!b7". The cast drops any fraction.
        const int owned = static_cast<int>(InventoryBridge::Instance().GetCountOf("!" + item->Id));
        if (owned != shown) {
            shown = owned;
            if (Count) Count->SetText("x" + std::to_string(owned));
        }
    }
    static void Describe(engine::reflect::TypeBuilder<BenchCell>& type) {
        type.Base<UIQuerryBaseObjectSetter>().Field("Name", &BenchCell::Name).Field("Count", &BenchCell::Count);
    }

private:
    // No count is -1, so the first refresh always writes the text, even for a count of 0.
    int shown = -1;
};
// Makes the class known by name, which the "BenchCell" entry in the cell template's text relies
// on.
REGISTER_TEMPLATE_COMPONENT(BenchCell);

constexpr int Rows = 200;

// Holds the rows, the query and the list for one benchmark. The constructor sets everything up but
// builds no cells; that is left to the first Refresh.
struct PackedList {
    PackedList() {
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        for (int i = 0; i < Rows; ++i) {
            const std::string id = "b" + std::to_string(i);
            // Each building needs two resource rows, one for itself and one for its owned count,
            // such as "b7" and "!b7".
            for (const std::string& rowId : {id, "!" + id}) {
                auto resource = std::make_shared<Resource>();
                resource->Id = rowId;
                resource->MaxCountAtStart = -1;
                ResourcesKeeper::Instance().Add(resource);
            }
            auto row = std::make_shared<Modification>();
            row->Id = id;
            row->ModificationType = "Building";
            row->SortOrder = static_cast<float>(i);
            ModificationsKeeper::Instance().Add(row);
            // Met before: no first-time badges in the way.
            InventoryKeeper::Instance().Add("!" + id, 1);
        }
        // Selects the rows whose ModificationType equals "Building", which is all 200 of them.
        query.KeeperName = "ModificationsKeeper";
        query.Attribute = "ModificationType";
        query.ConditionMode = RuleConditionMode::Equals;
        query.Value = "Building";

        root = &engine::GameObject::Create("List");
        root->AddComponent<engine::RectTransform>().SetSizeDelta({1000, 1400});
        engine::GameObject& content = engine::GameObject::Create("Content", root);
        content.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 0});
        auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
        column.SetChildControlWidth(true);
        column.SetChildControlHeight(true);
        column.SetChildForceExpandHeight(false);
        list = &root->AddComponent<UIQueryPairListCreator>();
        // The parent, the pack template and the cell prefab all have to be set before the first
        // Refresh, which builds from them.
        list->ElementsParent = engine::RectTransform::Of(content);
        list->packTemplate = engine::Resources::Load<engine::Template>("GUI/Lists/ModificatorsPack");
        std::string error;
        // In "fields", each key is a member described by BenchCell and each value is the name of a
        // child object below, so renaming a child means changing both places.
        list->ElementPrefab = engine::Template::Parse(R"({"name": "Cell", "rect": {"sizeDelta": [250, 300]},
            "components": [{"class": "BenchCell", "fields": {"Name": "Name", "Count": "Count"}}, {"class": "OpenHintCellButton"}],
            "children": [{"name": "Icon", "components": [{"class": "Image", "fields": {"Sprite": "GUI/Common/UiSheet:slot", "Type": "Sliced"}}]},
                         {"name": "Name", "components": [{"class": "Text", "fields": {"FontSize": 28}}]},
                         {"name": "Count", "components": [{"class": "Text", "fields": {"FontSize": 32}}]}]})",
                                                      "BenchCell", &error);
    }
    // The scene is destroyed first, while the stores and keepers its components may use still
    // exist. The clock and prefs members outlive this body, so the global pointers to them are
    // cleared in time.
    ~PackedList() {
        engine::SceneManager::ResetForTests();
        engine::PlayerPrefs::SetStore(nullptr);
        Model::ResetInstance();
        ModificationsKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        engine::Time::SetCurrent(nullptr);
    }
    // Runs the query and hands its result to the list. The callback captures this, so the object
    // must not be moved or destroyed before it has run.
    void Refresh() {
        Model::Instance().ProcUiQuery(query, nullptr, [this](const std::shared_ptr<const UIQueryResult>& result,
                                                             UIPresenter*) { list->ProcessQueryResult(*result); });
    }

    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
    UIQuery query;
    engine::GameObject* root = nullptr;
    UIQueryPairListCreator* list = nullptr;
};

void BM_PackedListRefreshAfterOnePurchase(benchmark::State& state) {
    PackedList bench;
    // Builds all the cells before the timing starts, so the loop measures only refreshes of
    // existing ones.
    bench.Refresh();
    int bought = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Goes round the buildings in turn: the first purchase is "!b0" and the 201st is "!b0"
        // again. Each one raises a single count, so one cell goes from "x1" to "x2", for example.
        InventoryKeeper::Instance().Add("!b" + std::to_string(bought++ % Rows), 1);
        state.ResumeTiming();
        bench.Refresh();
    }
    state.counters["cells"] = static_cast<double>(bench.list->CacheChildSetters()->size());
}
BENCHMARK(BM_PackedListRefreshAfterOnePurchase)->Unit(benchmark::kMicrosecond);

void BM_PackedListFirstBuild(benchmark::State& state) {
    PackedList bench;
    for (auto _ : state) {
        // Emptying the list is not timed. The loop waits for ChildCount to reach zero, so it needs
        // the immediate destroy: a deferred one would leave the count unchanged and never end. On
        // the first iteration there is nothing to remove.
        state.PauseTiming();
        // Packs and cells gone; the list forgets the cells it held.
        engine::GameObject& content = bench.list->ElementsParent->GetGameObject();
        while (content.ChildCount() > 0) engine::DestroyImmediate(content.GetChild(content.ChildCount() - 1));
        state.ResumeTiming();
        bench.Refresh();
    }
}
BENCHMARK(BM_PackedListFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
