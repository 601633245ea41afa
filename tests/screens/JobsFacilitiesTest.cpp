/*
 * Exercises the job panel, the facilities window's energy sums and rounding, and a text bound to
 * an item count, with rows made by hand. Each test first registers resources, effects and stock,
 * then builds the component, and last compares labels, sprites and inventory counts with worked
 * numbers. The inventory singleton links the two sides: panel presses change it, and window and
 * text read from it.
 */
#include <gtest/gtest.h>

#include "screens/facilities/FacilitiesWindow.h"
#include "screens/jobs/JobsWindow.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

class JobsFacilitiesTest : public ScreenTest {
protected:
    // A job taking one citizen and two food, giving them back when let go.
    std::shared_ptr<Modification> AddJob(const std::string& id) {
        // A job is a priceless modification with two effect groups: hiring runs the "_buy" rows
        // and letting go runs the "_back" rows. The number of hired workers is the item "!" + id,
        // so "miner" is counted by "!miner". Food has no row in "_back", so the two food are not
        // returned.
        auto job = AddModification(id, 0, "Jobs");
        job->ActivationEffectId = id + "_buy";
        job->DeactivationEffectId = id + "_back";
        AddEffect(id + "_buy", "population", -1);
        AddEffect(id + "_buy", "food", -2);
        AddEffect(id + "_buy", "!" + id, 1);
        AddEffect(id + "_back", "population", 1);
        AddEffect(id + "_back", "!" + id, -1);
        AddResource("!" + id);
        return job;
    }
};

TEST_F(JobsFacilitiesTest, PlusHiresOneWorkerAndMinusLetsOneGoButNeverBelowNone) {
    AddResource("population");
    auto miner = AddJob("miner");
    SetStock("population", 2);
    SetStock("food", 10);
    // The cast is unchecked, so the panel name given here must be one that yields a
    // JobsHintController.
    auto& panel = static_cast<JobsHintController&>(MakePanel("JobsHintPanel"));
    panel.FillData(miner);
    EXPECT_EQ(panel.MinusButtonSprite->GetSprite(), panel._cannotAffordBuyBtnSprite) << "nobody hired yet";

    panel.OnMinusBtnClick();
    EXPECT_EQ(Count("population"), 2) << "letting go of nobody changes nothing";
    EXPECT_EQ(Count("!miner"), 0);

    panel.OnPlusBtnClick();
    EXPECT_EQ(Count("population"), 1);
    EXPECT_EQ(Count("food"), 8);
    EXPECT_EQ(Count("!miner"), 1);
    EXPECT_EQ(panel.MinusButtonSprite->GetSprite(), panel._canAffordBuyBtnSprite);
    // One sound for two presses: the minus that was refused stayed silent.
    EXPECT_EQ(services.sounds, (std::vector<std::string>{"Jobs"}));
    EXPECT_EQ(services.saves, 2);

    panel.OnMinusBtnClick();
    EXPECT_EQ(Count("population"), 2);
    EXPECT_EQ(Count("!miner"), 0);
    EXPECT_EQ(panel.MinusButtonSprite->GetSprite(), panel._cannotAffordBuyBtnSprite);
}

TEST_F(JobsFacilitiesTest, TheEnergyBalanceSumsActiveFacilitiesByTheirOwnedCounts) {
    AddResource("energy");
    for (auto [id, energy] : {std::pair{"!mill", 5.0f}, std::pair{"!dam", 3.0f}, std::pair{"!forge", -2.5f}}) {
        auto row = AddModification(id, 0, "FacilitiesGetted");
        row->ActivationEffectId = std::string(id) + "_on";
        AddEffect(std::string(id) + "_on", "energy", energy);
    }
    SetStock("!mill", 2);
    SetStock("!dam", 2);
    SetStock("!forge", 1);
    engine::GameObject& object = engine::GameObject::Create("Facilities");
    auto& window = object.AddComponent<FacilitiesWindow>();
    // The window is made without a template, so its labels are attached by hand before the first
    // frame writes to them.
    for (auto* handle : {&window.productionValue, &window.consuptionValue, &window.capacityValue})
        *handle = &engine::GameObject::Create("Value", &object).AddComponent<engine::Text>();
    Frames(1);
    EXPECT_EQ(window.productionValue->GetText(), "+16.00 MWh");
    EXPECT_EQ(window.consuptionValue->GetText(), "-2.50 MWh");

    InventoryBridge::Instance().SetActive("!dam", false);
    Frames(1);
    EXPECT_EQ(window.productionValue->GetText(), "+10.00 MWh") << "a switched-off facility drops its share";
}

// The table fits rounding halves to even: 2.5 goes down and shows 2, while 3.5 would go up to 4
// and so keeps its half. 0.2 keeps its fraction instead of showing as zero.
TEST_F(JobsFacilitiesTest, RoundingShowsWholeNumbersExceptAHalfRoundedUpAndNegatives) {
    struct Case {
        float value;
        float shown;
    };
    for (const Case& c : {Case{2.3f, 2}, Case{3.5f, 3.5f}, Case{2.5f, 2}, Case{0.2f, 0.2f}, Case{-2.5f, -2.5f},
                          Case{-0.3f, -0.3f}, Case{16, 16}})
        EXPECT_FLOAT_EQ(FacilitiesWindow::CheckRound(c.value), c.shown) << c.value;
}

TEST_F(JobsFacilitiesTest, AnItemCountTextFollowsItsItemAndFallsBackToItsZeroText) {
    AddText("pop_text", "{0.Id} counted");
    AddText("pop_none", "No citizens yet");
    SetStock("population", 3);
    engine::GameObject& object = engine::GameObject::Create("Shower");
    auto& text = object.AddComponent<engine::Text>();
    // Switched off while the ids are filled in, so that the shower first becomes active with all
    // of its fields set.
    object.SetActive(false);
    auto& shower = object.AddComponent<ItemCountShower>();
    shower.ItemId = "population";
    shower.LocTextId = "pop_text";
    shower.LocZeroObjId = "pop_none";
    object.SetActive(true);
    EXPECT_EQ(text.GetText(), "population counted") << "the item itself is the pattern's argument";
    // Emptied so that the same words appearing again prove a fresh write.
    text.SetText("");
    SetStock("population", 5);
    EXPECT_EQ(text.GetText(), "population counted") << "an add of the item writes again";
    InventoryBridge::Instance().Remove("population");
    EXPECT_EQ(text.GetText(), "No citizens yet");
}

}  // namespace
