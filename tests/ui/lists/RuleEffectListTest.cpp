/*
 * Checks the text in the rows that show what a modification costs and what it does. The fixture
 * registers names and resources, builds rules and effects by hand, and makes lists whose rows come
 * from a small inline template. A test then passes a result to the list and reads the labels back
 * from the child objects. Some checks skip the list and call the row class directly.
 */
#include <gtest/gtest.h>

#include "framework/effects/Effect.h"
#include "framework/localization/Localization.h"
#include "framework/rules/Rule.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/ModificationRuleLists.h"

using namespace lists_test;

namespace {

class RuleEffectListTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // The names are filed under the resource id followed by "_loc"; rows show them in capitals
        // with a colon, as in "WOOD: ".
        AddText("wood_loc", "Wood");
        AddText("energy_loc", "Energy");
        // The last argument is the storage maximum that the cost rows compare against.
        AddResource("wood", true, 1000);
        AddResource("energy");
    }
    static void AddText(const std::string& id, const std::string& text) {
        auto row = std::make_shared<Localization>();
        row->Id = id;
        row->Language = "en";
        row->Text = text;
        LocalizationKeeper::Instance().Add(row);
    }
    static void SetStock(const std::string& id, float count) {
        // Adding 0 makes sure the entry exists before it is fetched. The count is then written
        // directly, so it replaces the old stock instead of adding to it.
        InventoryKeeper::Instance().Add(id, 0);
        InventoryKeeper::Instance().GetById(id)->Count = count;
    }
    static std::shared_ptr<Rule> Cost(const std::string& resource, float amount) {
        auto rule = std::make_shared<Rule>();
        // Rules made here share one id, so two costs in one result are told apart by their
        // resource.
        rule->Id = "cost";
        rule->ResourceId = resource;
        rule->Amount = amount;
        return rule;
    }
    static std::shared_ptr<Effect> MakeEffect(const std::string& id, const std::string& target,
                                              const std::string& resultType, float amount,
                                              const std::string& showNote = "", const std::string& attribute = "Count") {
        // Details of the arguments change the text: an id starting with "~" makes a one-off amount
        // without "/S", and the note can switch to percent, to thousands or to showing a flag.
        auto effect = std::make_shared<Effect>();
        effect->Id = id;
        effect->TargetId = target;
        effect->TargetAttribute = attribute;
        effect->ResultType = resultType;
        effect->TargetAmount = amount;
        effect->ShowNote = showNote;
        return effect;
    }
    template <typename List>
    List& MakeRowList(engine::GameObject*& content, const std::string& rowClass) {
        List& list = MakeList<List>(content);
        // The row class is spliced into the template. NameLabel and CountLabel are bound to the
        // children called Name and Count, the same names Label looks up, so they must change
        // together.
        list.ElementPrefab = ParseTemplate(R"({"name": "Row", "rect": {"sizeDelta": [600, 60]}, "components": [
            {"class": ")" + rowClass + R"(", "fields": {"NameLabel": "Name", "CountLabel": "Count"}}],
            "children": [
              {"name": "Name", "rect": {"sizeDelta": [300, 60]}, "components": [{"class": "Text", "fields": {"FontSize": 28}}, {"class": "LayoutElement"}]},
              {"name": "Count", "rect": {"sizeDelta": [300, 60]}, "components": [{"class": "Text", "fields": {"FontSize": 28}}]}]})");
        return list;
    }
    static std::string Label(engine::GameObject& row, const char* child) {
        return row.FindChild(child)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(RuleEffectListTest, CostRowsShowHaveOverNeedGreyWhenShortAndRedAboveTheStorage) {
    struct Case {
        const char* name;
        float have, need;
        std::string count;
    };
    // The left number is capped at the need: 2000 in stock for a cost of 1500 reads 1.5K, and the
    // need turns red because storage holds 1000. With 30 of 100 the stock is grey instead. A need
    // of -100 is shown as 100.
    const std::vector<Case> cases = {
        {"covered but above the storage maximum", 2000, 1500, "1.5K/<color=#FF0000FF>1.5K</color>"},
        {"not covered", 30, 100, "<color=#7E939EFF>30</color>/100"},
        {"covered exactly", 100, 100, "100/100"},
        {"a cost that is a negative amount", 30, -100, "<color=#7E939EFF>30</color>/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStock("wood", c.have);
        engine::GameObject* content = nullptr;
        auto& list = MakeRowList<ModificationBuyRulesList>(content, "ModificationBuyRuleSetter");
        list.ProcessQueryResult(ResultOf({Cost("wood", c.need)}));
        ASSERT_EQ(content->ChildCount(), 1);
        EXPECT_EQ(Label(*content->GetChild(0), "Name"), "WOOD: ");
        EXPECT_EQ(Label(*content->GetChild(0), "Count"), c.count);
        // Removes this case's list so that it does not linger while the next case changes the
        // stock.
        engine::DestroyImmediate(&list.GetGameObject());
    }
}

TEST_F(RuleEffectListTest, FakeFullnessShowsFromTheRefreshAfterTheEndOfFrameAndMissingResourcesSaySo) {
    SetStock("wood", 30);
    engine::GameObject* content = nullptr;
    auto& list = MakeRowList<ModificationBuyRulesList>(content, "ModificationBuyRuleSetter");
    // Set before the first result, yet that result still shows the real 30. A frame has to end
    // before a refresh shows the need as met.
    list.SetFakeFullness(true);
    const UIQueryResult result = ResultOf({Cost("wood", 100), Cost("gold", 5)});
    list.ProcessQueryResult(result);
    EXPECT_EQ(Label(*content->GetChild(0), "Count"), "<color=#7E939EFF>30</color>/100");
    // No resource called gold is registered, so the row shows a placeholder containing the id.
    EXPECT_EQ(Label(*content->GetChild(1), "Name"), "NOT_FOUNT_RES_gold");
    Frames(1);
    list.ProcessQueryResult(result);
    EXPECT_EQ(Label(*content->GetChild(0), "Count"), "100/100");

    // Only rules are rows, one per resource.
    list.ProcessQueryResult(ResultOf({Cost("wood", 7), MakeEffect("e", "wood", "Add", 1)}));
    ASSERT_EQ(list.CacheChildSetters()->size(), 1u);
    EXPECT_EQ(Label(*content->GetChild(0), "Count"), "7/7");
}

TEST_F(RuleEffectListTest, TheRespecCostGrowsByOnePointSevenPerRespec) {
    engine::GameObject& rowObject = engine::GameObject::Create("Row");
    engine::GameObject& count = engine::GameObject::Create("Count", &rowObject);
    count.AddComponent<engine::Text>();
    auto& row = rowObject.AddComponent<ModificationBuyRuleSetter>();
    row.CountLabel = count.GetComponent<engine::Text>();
    AddResource("reespeccost");
    // The figures fit rounding to a whole number at each step: 8 x 1.7 = 13.6 gives 14, 14 x 1.7 =
    // 23.8 gives 24, and 24 x 1.7 = 40.8 gives 41. Rounding just once at the end would give 39 or
    // 40 for the third respec.
    for (auto [respecs, need] : std::vector<std::pair<float, const char*>>{{0, "8"}, {1, "14"}, {2, "24"}, {3, "41"}}) {
        SetStock("reespeccost", respecs);
        // The row has no rule; the 0 is the amount owned, and the need follows from the stock of
        // "reespeccost".
        row.SetCount(0);
        EXPECT_EQ(count.GetComponent<engine::Text>()->GetText(), std::string("<color=#7E939EFF>0</color>/") + need);
    }
}

TEST_F(RuleEffectListTest, EffectRowsShowASignOneUnitAndFourDecimals) {
    struct Case {
        const char* name;
        std::shared_ptr<Effect> effect;
        std::string count;
    };
    // Positive amounts are green with a space before the plus sign, negative ones red without a
    // space. Energy is scaled and given its unit, so 2500 reads 2.5MWh. ShowPerc multiplies by
    // 100, turning 0.1 into 10%, and ShowK divides by 1000, turning 5000 into 5K with no percent
    // sign.
    const std::vector<Case> cases = {
        {"production per second", MakeEffect("e", "wood", "Add", 0.5f), "<color=green> +0.5/S</color>"},
        {"consumption", MakeEffect("e", "wood", "Add", -2), "<color=red>-2/S</color>"},
        {"a percentage", MakeEffect("e", "wood", "Inc", 10), "<color=green> +10%</color>"},
        {"four decimals", MakeEffect("e", "wood", "Add", 0.333333f), "<color=green> +0.3333/S</color>"},
        {"a one-off amount", MakeEffect("~e", "wood", "Add", 3), "<color=green> +3</color>"},
        {"one-off energy", MakeEffect("~e", "energy", "Add", 2500), "<color=green> +2.5MWh</color>"},
        {"energy per second", MakeEffect("e", "energy", "Add", 4), "<color=green> +4MWh/S</color>"},
        // A percentage gets the table's unit alone, not "%" in front of it.
        {"energy percentage", MakeEffect("e", "energy", "Inc", 2500), "<color=green> +2.5MWh</color>"},
        {"shown as percent", MakeEffect("e", "wood", "Inc", 0.1f, "ShowPerc"), "<color=green> +10%</color>"},
        {"shown in thousands", MakeEffect("e", "wood", "Inc", 5000, "ShowK"), "<color=green> +5K</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument says whether the row is active; passing false, as below, replaces
        // green or red with grey.
        EXPECT_EQ(ModificationEffectSetter::CountText(*c.effect, false, true), c.count);
    }
    EXPECT_EQ(ModificationEffectSetter::CountText(*MakeEffect("e", "wood", "Add", -2), false, false),
              "<color=#858585>-2/S</color>")
        << "an inactive row is grey and keeps its sign";
}

TEST_F(RuleEffectListTest, EffectListsTakeOnlyTheirPanelsResultsAndKeepFlagEffectsHidden) {
    engine::GameObject* content = nullptr;
    auto& list = MakeRowList<ModificationEffectsList>(content, "ModificationEffectSetter");
    auto wood = MakeEffect("e", "wood", "Add", 0.5f);
    // A target starting with "!" is a flag and gets no row unless its note asks for one, as the
    // "!mill" effect does. Four effects therefore give three rows, although they share the id "e".
    auto flag = MakeEffect("e", "!house", "Add", 1);
    auto shownFlag = MakeEffect("e", "!mill", "Add", 1, "Show");
    auto max = MakeEffect("e", "wood", "Add", 10, "ShowMax", "MaxCount");
    list.ProcessQueryResult(ResultOf({wood, flag, shownFlag, max}));
    ASSERT_EQ(content->ChildCount(), 3);
    EXPECT_EQ(Label(*content->GetChild(0), "Name"), "WOOD: ");
    EXPECT_EQ(Label(*content->GetChild(1), "Name"), "NOT_FOUND_E_!MILL: ");
    EXPECT_EQ(Label(*content->GetChild(2), "Name"), "WOOD MAX: ");

    // A presenter's result is not for this list.
    UIPresenter& someone = engine::GameObject::Create("Presenter").AddComponent<UIPresenter>();
    // Passing an initiator marks the result as a presenter's. The list ignores it, or the single
    // wood effect would have cut the three rows to one.
    list.ProcessQueryResult(ResultOf({wood}), &someone);
    EXPECT_EQ(list.CacheChildSetters()->size(), 3u);

    // Greyed rows stay grey across refreshes; always-show rows show the raw amount.
    list.SetListActive(false);
    // Changes the effect object the existing row was built from; the new amount is expected in the
    // label after the refresh.
    wood->TargetAmount = 0.75f;
    list.ProcessQueryResult(ResultOf({wood}), true);
    ASSERT_EQ(list.CacheChildSetters()->size(), 1u);
    EXPECT_EQ(Label(*content->GetChild(0), "Count"), "<color=#858585> +0.75/S</color>");
    auto* row = dynamic_cast<ModificationEffectSetter*>(list.CacheChildSetters()->front());
    EXPECT_TRUE(row->IsAlwaysShow());
    // The row pointer is still valid because wood is in both results, so its cell is updated in
    // place and its flag is cleared.
    list.ProcessQueryResult(ResultOf({wood}), false);
    EXPECT_FALSE(row->IsAlwaysShow());
}

}  // namespace
