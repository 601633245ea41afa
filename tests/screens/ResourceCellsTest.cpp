/*
 * Checks the cells that show one resource each: the text of raw cells, the fit of a long count,
 * and the highlight of crafted cells. Tests put a resource and its stock into the shared keepers,
 * hand the resource to a cell through UpdateData and read the labels back. Two tests build bare
 * cells in code; the one about text size loads the shipped template, because only that has the
 * real box and font. The highlight also depends on the selected recipe, which must be chosen
 * before the craft event is posted.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "framework/signals/EventController.h"
#include "screens/resources/ResourceCells.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

class ResourceCellsTest : public ScreenTest {
protected:
    // Works for both kinds of cell: the `if constexpr` branches keep out fields the other type
    // does not have. The cell is returned inactive, so the caller decides when it starts.
    template <typename Cell>
    Cell& MakeCell(bool withBacks = false) {
        engine::GameObject& object = engine::GameObject::Create("Cell");
        object.AddComponent<engine::RectTransform>();
        object.SetActive(false);
        auto& cell = object.AddComponent<Cell>();
        auto label = [&](const char* name) {
            return &engine::GameObject::Create(name, &object).AddComponent<engine::Text>();
        };
        cell.CountLabel = label("Count");
        cell.ResourceNameLabel = label("Name");
        if constexpr (std::is_same_v<Cell, RawResourceSetter>) cell.MaxCountLabel = label("Max");
        if constexpr (std::is_same_v<Cell, CraftedResourceSetter>) {
            if (withBacks) {
                cell.GreenBack = &engine::GameObject::Create("Green", &object).AddComponent<engine::Image>();
                cell.RedBack = &engine::GameObject::Create("Red", &object).AddComponent<engine::Image>();
            }
        }
        return cell;
    }
};

TEST_F(ResourceCellsTest, ARawCellShowsNoNegativeCountADashForNoCapAndARoundedBonus) {
    // A cap of -1 stands for no cap and shows as a dash; the stock of -4 is shown as 0.
    auto stone = AddResource("stone", true, -1);
    SetStock("stone", -4);
    auto& cell = MakeCell<RawResourceSetter>();
    cell.GetGameObject().SetActive(true);
    cell.UpdateData(stone);
    EXPECT_EQ(cell.CountLabel->GetText(), "0");
    EXPECT_EQ(cell.MaxCountLabel->GetText(), "-");

    struct Case {
        float multiplier;
        std::string text;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Zero and negative bonuses
    // give no text at all.
    for (const Case& c : {Case{150, "+150%"}, Case{2.5f, "+2%"}, Case{3.5f, "+4%"}, Case{0, ""}, Case{-5, ""}})
        EXPECT_EQ(RawResourceSetter::BonusText(c.multiplier), c.text) << c.multiplier;
}

// The strip's cell as the game ships it: a long count shrinks into its box, and back when short again.
TEST_F(ResourceCellsTest, ALongCountShrinksToItsBoxInsteadOfRunningOverTheIcon) {
    auto wood = AddResource("wood", true, 150);
    auto prefab = engine::Resources::Load<engine::Template>("GUI/ResourcesPanel/RawResourceCell");
    ASSERT_TRUE(prefab);
    engine::GameObject* made = engine::Instantiate(*prefab, nullptr);
    ASSERT_NE(made, nullptr);
    auto& cell = *made->GetComponent<RawResourceSetter>();
    engine::Text& count = *cell.CountLabel.Get();
    // Read before the first UpdateData, while the label still has the size from the template.
    const int designed = count.FontSize();
    const float box = engine::RectTransform::Of(count.GetGameObject())->Size().x;
    // The short count comes last on purpose: only after a shrink can the final check show that the
    // size returns.
    for (const auto& [stock, shown] : {std::pair{123.052f, "123.052"}, std::pair{88.125f, "88.125"}, std::pair{7.0f, "7"}}) {
        SetStock("wood", stock);
        cell.UpdateData(wood);
        ASSERT_EQ(count.GetText(), shown);
        EXPECT_LE(count.PreferredWidth(), box) << shown << " runs out of its box";
        if (stock > 100) {
            EXPECT_LT(count.FontSize(), designed) << "the longest count needs a smaller size";
        }
    }
    EXPECT_EQ(count.FontSize(), designed) << "a short count keeps the cell's size";
    engine::Destroy(made);
}

TEST_F(ResourceCellsTest, ACraftFlashesTheGoodItMakesByIdInAnyLanguage) {
    auto planks = AddResource("planks", false);
    planks->Tag = "Crafted";
    auto rope = AddResource("rope", false);
    // Both goods are crafted and in stock, so only the recipe can tell which cell should flash.
    rope->Tag = "Crafted";
    auto row = std::make_shared<Localization>();
    row->Id = "planks_loc";
    row->Language = "fr";
    row->Text = "Planches";
    LocalizationKeeper::Instance().Add(row);
    LocalizationKeeper::Instance().SetCurrentLanguage("fr");
    SetStock("planks", 1);
    SetStock("rope", 1);
    auto recipe = AddModification("saw_planks", 0, "Crafting");
    recipe->ActivationEffectId = "saw_planks_make";
    // The link from recipe to cell runs through this effect: its target id "planks" is compared,
    // not the label, which reads "Planches".
    AddEffect("saw_planks_make", "planks", 2);
    SelectedModificationHolder::Select(recipe);

    auto& planksCell = MakeCell<CraftedResourceSetter>(true);
    planksCell.UpdateData(planks);
    auto& ropeCell = MakeCell<CraftedResourceSetter>(true);
    ropeCell.UpdateData(rope);
    planksCell.GetGameObject().SetActive(true);
    ropeCell.GetGameObject().SetActive(true);
    // The event names no item, so each cell has to look up the selected recipe, and both must be
    // active to hear it.
    EventController::Instance().PostEvent("ItemCrafted");

    EXPECT_EQ(planksCell.ResourceNameLabel->GetText(), "Planches");
    EXPECT_TRUE(planksCell.IsTimeHighlight()) << "the name is French, the match is by id";
    EXPECT_TRUE(planksCell.GreenBack->Enabled());
    EXPECT_FALSE(ropeCell.IsTimeHighlight());

    // Two seconds at 60 frames each, plus two frames of margin.
    Frames(60 * 2 + 2);
    EXPECT_FALSE(planksCell.IsTimeHighlight()) << "the flash lasts two seconds";
    EXPECT_FALSE(planksCell.GreenBack->Enabled());
}

}  // namespace
