// The bundled tutorial table: every step names what the game has, and every
// stage's trigger fails once its end effects ran.

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/tutorial/TutorialTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tutorial/HighlightBase.h"

namespace tutorial_test {
namespace {

class TutorialData : public lists_test::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        ResetTutorialState();
        std::string error;
        ASSERT_TRUE(Model::ReadKeepers(ui_test::ReadShipped("keepers.json"), "keepers.json", error)) << error;
        // What a first launch hands a new kingdom.
        for (const auto& resource : ResourcesKeeper::Instance().GetAllItems())
            if (resource && resource->CountAtStart != 0)
                InventoryBridge::Instance().AddToInventory(resource->Id, resource->CountAtStart, nullptr);
    }
    void TearDown() override {
        ResetTutorialState();
        ListTest::TearDown();
    }
    // A window the player can really see: its template's root is a screen of its own, not a placeholder.
    static bool IsRealWindow(const std::string& name) {
        std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/Resources/GUI/ModificatorsPanel/Windows/" +
                           name + ".json");
        if (!file) return false;
        const nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
        if (!root.is_object() || !root.contains("components")) return false;
        for (const auto& component : root["components"])
            if (component.value("class", "") == name) return true;
        return false;
    }
};

TEST_F(TutorialData, EveryStepNamesAWindowFinderAndActionTheGameHasAndAText) {
    ASSERT_GT(TutorialKeeper::Instance().Count(), 0);
    for (const auto& step : TutorialKeeper::Instance()) {
        const std::string at = step->Id + " step " + std::to_string(step->StepNumber);
        EXPECT_TRUE(IsRealWindow(step->WindowName)) << at << ": " << step->WindowName;
        EXPECT_NE(TutorialAction::Make(step->ActionType, step->ActionData), nullptr) << at << ": " << step->ActionType;
        if (!step->HighlightType.empty()) {
            EXPECT_NE(HighlightBase::Make(step->HighlightType, step->HIghlightData), nullptr) << at << ": " << step->HighlightType;
        }
        if (!step->LocId.empty()) {
            EXPECT_NE(LocalizationKeeper::Instance().Localize(step->LocId), step->LocId) << at;
        }
        for (const std::string& effect : {step->StartEffectId, step->EndEffectId}) {
            if (!effect.empty()) {
                EXPECT_NE(EffectsKeeper::Instance().GetById(effect), nullptr) << at << ": " << effect;
            }
        }
        const auto& data = step->ActionData;
        if (step->ActionType == "BuyModificationAction") {
            EXPECT_NE(ResourcesKeeper::Instance().GetById(data), nullptr) << at;
        }
        if (step->ActionType == "ClickModificationAction" || step->ActionType == "TabSelectionAction") {
            EXPECT_NE(ModificationsKeeper::Instance().GetById(data), nullptr) << at << ": " << data;
        }
    }
}

// A stage whose first step points at a tab must not start while that tab is not there.
TEST_F(TutorialData, OnAFreshKingdomOnlyStagesWhoseFirstTabIsThereStart) {
    Tutorial::Instance().Init();
    ASSERT_FALSE(Tutorial::Instance().Stages().empty());
    for (const auto& stage : Tutorial::Instance().Stages()) {
        const auto& first = stage->StageSteps.front();
        EXPECT_FALSE(first->TriggerRuleId.empty()) << first->Id << " would start on every launch";
        if (first->HighlightType != "HighlightTab") continue;
        const auto tab = ModificationsKeeper::Instance().GetById(first->HIghlightData);
        ASSERT_NE(tab, nullptr) << first->Id;
        EXPECT_EQ(stage->CheckActivationRule(), tab->CanActivate()) << first->Id;
    }
}

// The kingdom as it stands when each stage may begin, and the rows its steps must find usable then.
struct StageStart {
    std::string stage;
    std::vector<std::pair<std::string, float>> holds;
    std::vector<std::string> usable;
};

TEST_F(TutorialData, EveryStageStartsWhenItsWindowOpensAndNeverAgainOnceItsEndEffectsRan) {
    const std::vector<StageStart> starts = {
        {"building_tutorial", {}, {}},
        // The workshop's purchase opens the tab; one plank's wood must be there.
        {"crafting_tutorial", {{"!workshop", 1}, {"!Crafting_tab", 1}, {"wood", 4}}, {"craft_plank"}},
        // The library opens the tab; masonry waits for the knowledge the library gathers.
        {"technologies_tutorial", {{"!library", 1}, {"!Technologies_tab", 1}}, {}},
    };
    Tutorial::Instance().Init();
    ASSERT_EQ(Tutorial::Instance().Stages().size(), starts.size()) << "a stage without its start in this table";
    for (const StageStart& start : starts) {
        TutorialStage* stage = Tutorial::Instance().GetStage(start.stage);
        ASSERT_NE(stage, nullptr) << start.stage;
        for (const auto& [id, count] : start.holds)
            InventoryBridge::Instance().AddToInventory(id, count - InventoryBridge::Instance().GetCountOf(id), nullptr);
        EXPECT_TRUE(stage->CheckActivationRule()) << start.stage;
        for (const std::string& id : start.usable) {
            const auto row = ModificationsKeeper::Instance().GetById(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_TRUE(row->CanActivate() && row->CanUse()) << start.stage << ": " << id << " cannot be used yet";
        }
        for (const auto& step : stage->StageSteps)
            if (!step->EndEffectId.empty())
                EffectsKeeper::Instance().TryUseEffect(EffectsKeeper::Instance().GetById(step->EndEffectId), true);
        EXPECT_FALSE(stage->CheckActivationRule()) << start.stage << " comes back after it is done";
    }
}

}  // namespace
}  // namespace tutorial_test
