/*
 * Builds a small game world for screen tests: wood and food with English texts, buildings made of
 * linked rows, and a hint panel instantiated from its template. A test normally adds buildings and
 * stock first, then calls MakePanel, which hands the panel the fixture's recording services and
 * runs one frame. What the panel asks of the game ends up in those services, while Rows and
 * RowTexts read back what its effect lists display. The tables live in shared keepers, so rows
 * added here are visible to the panel without being passed to it.
 */
#pragma once

// The shipped panel and cell templates over small hand-made tables.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "framework/effects/Effect.h"
#include "framework/localization/Localization.h"
#include "framework/rules/Rule.h"
#include "screens/ScreenClasses.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/IHintPanelServices.h"
#include "tests/ui/lists/ListFixture.h"

namespace screens_test {

// Records what a panel asked of the game.
class RecordingServices final : public IHintPanelServices {
public:
    void RecordPurchase(const std::string& type, const std::string& id) override { records.push_back(type + ":" + id); }
    // Keeps the row's id and the flag rather than the pointer, so a test can compare plain pairs.
    void ShowNewTechnology(const std::shared_ptr<Modification>& row, bool counted) override {
        newTech.emplace_back(row->Id, counted);
    }
    void ShowBoostOffer(const std::shared_ptr<Modification>& row) override { boosts.push_back(row->Id); }
    void PlayPurchaseSound(const std::string& type) override { sounds.push_back(type); }
    void PlayClickSound() override { ++clicks; }
    void RequestSave() override { ++saves; }

    std::vector<std::string> records;
    std::vector<std::pair<std::string, bool>> newTech;
    std::vector<std::string> boosts;
    std::vector<std::string> sounds;
    int clicks = 0;
    int saves = 0;
};

class ScreenTest : public lists_test::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        KeepScreenClassesLinked();
        AddResource("wood");
        AddResource("food");
        AddText("wood_loc", "Wood");
        AddText("food_loc", "Food");
    }

    static void AddText(const std::string& id, const std::string& text) {
        auto row = std::make_shared<Localization>();
        row->Id = id;
        row->Language = "en";
        row->Text = text;
        LocalizationKeeper::Instance().Add(row);
    }
    static void SetStock(const std::string& id, float count) {
        if (!ResourcesKeeper::Instance().GetById(id)) AddResource(id);
        // The bridge is given a change, not a total, so the difference is added: going from 3 to
        // 10 adds 7, and going from 10 to 4 adds -6.
        InventoryBridge::Instance().AddToInventory(id, count - InventoryBridge::Instance().GetCountOf(id), nullptr);
    }
    static float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

    // A building "id" costing `cost` wood, whose owned form produces `food` food.
    std::shared_ptr<Modification> AddBuilding(const std::string& id, float cost, float food = 1, float sortOrder = 0) {
        // For id "house" and cost 10, the buying effect takes 10 wood and gives one "!house". That
        // id is both the resource counting the owned houses and the row whose own effect yields
        // the food, so the two must keep the same spelling.
        auto row = AddModification(id, sortOrder, "Building");
        row->NameLocId = id + "_loc";
        row->ActivationEffectId = id + "_buy";
        AddText(id + "_loc", "The " + id);
        AddEffect(id + "_buy", "wood", -cost);
        AddEffect(id + "_buy", "!" + id, 1);
        AddResource("!" + id);
        auto owned = AddModification("!" + id, sortOrder, "BuildingGetted");
        owned->ActivationEffectId = "!" + id + "_production";
        AddEffect("!" + id + "_production", "food", food);
        return row;
    }

    // The shipped panel of a window, under a 1080-wide root.
    HintPanelController& MakePanel(const std::string& templateName = "BuildingsHintPanel") {
        engine::GameObject& root = engine::GameObject::Create("Root");
        root.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
        auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Hints/" + templateName);
        EXPECT_TRUE(prefab);
        engine::GameObject* made = engine::Instantiate(*prefab, &root);
        auto* panel = made->GetComponent<HintPanelController>();
        // Set before the first frame runs, so the panel already has its services when it is first
        // updated.
        panel->Services = &services;
        Frames(1);
        return *panel;
    }
    // A null list or one without cached setters counts as zero rows. Cells waiting for destruction
    // are still in the cache, so they are skipped.
    static int Rows(ModificationEffectsList* list) {
        int rows = 0;
        if (list && list->CacheChildSetters())
            for (IQueryObjectSetter* setter : *list->CacheChildSetters())
                if (!setter->GetCellObject()->IsDestroyPending()) ++rows;
        return rows;
    }
    // Gives each live row as "id=count", for example "food=5", with markup and leading spaces
    // taken out of the count.
    static std::vector<std::string> RowTexts(ModificationEffectsList* list) {
        std::vector<std::string> texts;
        if (list && list->CacheChildSetters())
            for (IQueryObjectSetter* setter : *list->CacheChildSetters()) {
                if (setter->GetCellObject()->IsDestroyPending()) continue;
                auto* row = dynamic_cast<ModificationEffectSetter*>(setter);
                std::string count = row->CountLabel->GetText();
                // Cuts one tag per pass, from '<' to its '>': "<b> +5</b>" becomes " +5</b>" and
                // then " +5".
                for (auto at = count.find('<'); at != std::string::npos; at = count.find('<'))
                    count.erase(at, count.find('>', at) - at + 1);
                // Turns " +5" into "+5". When the text is empty or all spaces the search gives
                // npos, and the erase empties the string.
                count.erase(0, count.find_first_not_of(' '));
                texts.push_back(row->GetResultObject()->Id + "=" + count);
            }
        return texts;
    }

    // Panels hold only a pointer to this, and every panel made in one test shares it, so records
    // add up across them.
    RecordingServices services;
};

}  // namespace screens_test
