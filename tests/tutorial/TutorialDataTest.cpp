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

TEST_F(TutorialData, EveryStageStartsOnAFreshKingdomAndNeverAgainOnceItsEndEffectsRan) {
    Tutorial::Instance().Init();
    for (const auto& stage : Tutorial::Instance().Stages()) {
        const std::string& id = stage->StageSteps.front()->Id;
        EXPECT_FALSE(stage->StageSteps.front()->TriggerRuleId.empty()) << id << " would start on every launch";
        EXPECT_TRUE(stage->CheckActivationRule()) << id;
        for (const auto& step : stage->StageSteps)
            if (!step->EndEffectId.empty())
                EffectsKeeper::Instance().TryUseEffect(EffectsKeeper::Instance().GetById(step->EndEffectId), true);
        EXPECT_FALSE(stage->CheckActivationRule()) << id << " comes back after it is done";
    }
}

}  // namespace
}  // namespace tutorial_test
