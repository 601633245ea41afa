/*
 * Builds packed lists for tests from JSON templates: a column of packs, each with a grid four
 * cells wide and a container for its hint. MakePackList joins the templates to a list, MakeRows
 * and ResultOfRows supply its data, and PackIds and CellOf read the outcome back. A hint made from
 * HintTemplate opens inside its pack's container, and Seconds runs the frames that its animation
 * needs.
 */
#pragma once

// Packed lists over hand-made modifications: packs, cells with their hint
// button, and a plain hint panel whose content is 200 high.

#include <algorithm>

#include "tests/ui/lists/ListFixture.h"
#include "ui/hints/HintSequenceBehavour.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/hints/PlainHintPanel.h"
#include "ui/lists/UIQueryPairListCreator.h"

namespace lists_test {

// A cell that counts its badge calls.
class PackCell : public CountCell {
public:
    void FirstTimeShow(bool isShow) override {
        // Counts just the calls that show the badge; calls that hide it still reach the base
        // class.
        if (isShow) ++badgeShows;
        CountCell::FirstTimeShow(isShow);
    }
    // Records the flag without calling the base class, so a test reads the selection straight from
    // the cell.
    void Selected(bool isSelected) override { selected = isSelected; }
    int badgeShows = 0;
    bool selected = false;
};

// Only rows that can be activated, by sort order.
class SortedPackList : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override {
        // A row that is not a Modification gives a null cast and is rejected like one that cannot
        // be activated.
        auto* modification = dynamic_cast<Modification*>(item.get());
        return modification && modification->CanActivate();
    }
    void PostprocessFoundItems(Items& items) override {
        // Stable, so rows with equal SortOrder keep the order of the result. The casts are
        // unchecked: each item must be a Modification, which is what NeedProcessThisObject lets
        // through.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
        });
    }
};

class PackTest : public ListTest {
protected:
    // The fields refer to child objects by name, so "Grid" and "HintContainer" must match the
    // children below. The pack's height starts at 0 and comes from its layout, which is how an
    // open hint makes the pack taller. The flag is written out as a word because JSON has no 0 or
    // 1 for booleans.
    static std::shared_ptr<engine::Template> PackTemplate(const std::string& packClass = "ModificatorsPackCtrl",
                                                          bool allDirections = false) {
        return ParseTemplate(R"({"name": "Pack", "rect": {"sizeDelta": [800, 0]}, "components": [
            {"class": "VerticalLayoutGroup", "fields": {"ChildControlWidth": true, "ChildControlHeight": true, "ChildForceExpandHeight": false}},
            {"class": "LayoutElement"},
            {"class": ")" + packClass + R"(", "fields": {"_layout": "Grid", "_hintContainer": "HintContainer",
               "_hintLayout": "HintContainer", "ChangeLeftPadding": false, "useAllDirectionsExpanding": )" +
                             (allDirections ? "true" : "false") + R"(}}],
          "children": [
            {"name": "Grid", "components": [{"class": "GridLayoutGroup", "fields": {"CellSize": [200, 100], "Constraint": "FixedColumnCount", "ConstraintCount": 4}}]},
            {"name": "HintContainer", "components": [{"class": "LayoutElement"}]}]})");
    }
    // Train rows: the cells are the pack's own children.
    static std::shared_ptr<engine::Template> TrainPackTemplate() {
        // The root carries the grid itself, so the hint container is a sibling of the cells and
        // not of a separate grid object.
        return ParseTemplate(R"({"name": "TrainPack", "rect": {"sizeDelta": [800, 100]}, "components": [
            {"class": "GridLayoutGroup"},
            {"class": "TrainsModificatorsPackCtrl", "fields": {"_layout": "", "_hintContainer": "HintContainer",
               "_hintLayout": "HintContainer", "ChangeLeftPadding": false}}],
          "children": [{"name": "HintContainer", "components": [{"class": "LayoutElement"}]}]})");
    }
    static std::shared_ptr<engine::Template> PackCellTemplate(bool allDirections = false) {
        return ParseTemplate(std::string(R"({"name": "Cell", "rect": {"sizeDelta": [200, 100]}, "components": [
            {"class": "PackCell"}, {"class": "OpenHintCellButton", "fields": {"useAllDirectionsExpanding": )") +
                             (allDirections ? "true" : "false") + "}}]}");
    }
    // The height of the content is the sum of the children tagged HintItem, 120 + 80 = 200. The
    // untagged child of 500 is there to be ignored: counting it would give 700.
    static std::shared_ptr<engine::Template> HintTemplate() {
        return ParseTemplate(R"({"name": "Hint", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
          "components": [{"class": "CanvasGroup"}, {"class": "PlainHintPanel"}],
          "children": [{"name": "MaskContent", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
            "children": [{"name": "Row", "tag": "HintItem", "rect": {"sizeDelta": [800, 120]}},
                         {"name": "Row2", "tag": "HintItem", "rect": {"sizeDelta": [800, 80]}},
                         {"name": "Untagged", "rect": {"sizeDelta": [800, 500]}}]}]})");
    }

    // Makes a list whose packs stand in a column that takes their heights without stretching them,
    // so an opening hint pushes the packs below it down. Without a pack template the default one
    // is used. With a custom one, allDirections reaches the cells alone, and the template must
    // bring its own setting.
    template <typename List = UIQueryPairListCreator>
    List& MakePackList(engine::GameObject*& content, std::shared_ptr<engine::Template> pack = nullptr,
                       bool allDirections = false) {
        List& list = MakeList<List>(content, "PackCell");
        // Replaces the plain cell template set by MakeList with one that also has the hint button.
        list.ElementPrefab = PackCellTemplate(allDirections);
        list.packTemplate = pack ? pack : PackTemplate("ModificatorsPackCtrl", allDirections);
        auto& column = content->AddComponent<engine::VerticalLayoutGroup>();
        column.SetChildControlWidth(true);
        column.SetChildControlHeight(true);
        column.SetChildForceExpandHeight(false);
        return list;
    }
    // Ids and sort orders count up together: three rows are m0, m1, m2 with orders 0, 1, 2. A
    // second call in one test would add the same ids to the keeper again.
    std::vector<std::shared_ptr<Modification>> MakeRows(int count) {
        std::vector<std::shared_ptr<Modification>> rows;
        for (int i = 0; i < count; ++i) rows.push_back(AddModification("m" + std::to_string(i), static_cast<float>(i)));
        return rows;
    }
    static UIQueryResult ResultOfRows(const std::vector<std::shared_ptr<Modification>>& rows) {
        UIQueryResult result;
        for (const auto& row : rows) result.Items.push_back(row);
        return result;
    }
    // The ids per pack, packs in order, cells waiting for destruction left out.
    static std::vector<std::vector<std::string>> PackIds(UIQueryPairListCreator& list) {
        std::vector<std::vector<std::string>> packs;
        for (ModificatorsPackCtrl* pack : list.Packs(true)) {
            // A live pack without cells is kept as an empty entry, so a comparison notices packs
            // that should have gone.
            if (pack->GetGameObject().IsDestroyPending()) continue;
            std::vector<std::string> ids;
            // Unlike Ids, this needs a row in every live cell, since the row is used unchecked.
            for (auto* cell : pack->GetGameObject().GetComponentsInChildren<PackCell>(true))
                if (!cell->GetGameObject().IsDestroyPending()) ids.push_back(cell->GetResultObject()->Id);
            packs.push_back(ids);
        }
        return packs;
    }
    static PackCell* CellOf(UIQueryPairListCreator& list, const std::string& id) {
        // Returns the first match, so with a repeated id the later cells cannot be reached this
        // way. Cells without a row are skipped, and the result is null if nothing matches.
        for (IQueryObjectSetter* setter : *list.CacheChildSetters())
            if (setter->GetResultObject() && setter->GetResultObject()->Id == id) return dynamic_cast<PackCell*>(setter);
        return nullptr;
    }
    // Rounds to the nearest frame and assumes 60 frames a second: 0.16 s is 9.6 frames and becomes
    // 10. Without the added half, a product just under a whole number would lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace lists_test
