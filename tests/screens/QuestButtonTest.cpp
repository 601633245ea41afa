// The home tab's caption: village, town once a library stands, city once a
// castle does; it follows purchases while shown and every language switch.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "framework/signals/LocalizationSignals.h"
#include "screens/ScreenClasses.h"
#include "screens/quests/QuestButton.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/lists/ListFixture.h"

namespace {

class QuestButtonTest : public lists_test::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        AddResource("!library");
        AddResource("!castle");
        // "Village" reads the same in both languages, so only the town and city captions can show
        // that a language switch took effect.
        for (const auto& [language, name, village, town, city] :
             {std::tuple{"en", "English", "Village", "Town", "City"}, std::tuple{"fr", "Français", "Village", "Ville", "Cité"}}) {
            // These rows hold the display names, the same words the tests later pass to
            // SelectLanguageByText.
            AddText("language_" + std::string(language), language, name, "Languages");
            AddText(QuestButton::questButtonVillage, language, village);
            AddText(QuestButton::questButtonTown, language, town);
            AddText(QuestButton::questButtonCity, language, city);
        }
        bus.DeclareSignal<LocalizationSignals::LanguageChanged>();
    }

    // Adds one row for one id in one language, so a caption needs a call per language. The tag
    // goes into DebugDescription and stays empty for captions.
    static void AddText(const std::string& id, const std::string& language, const std::string& text,
                        const std::string& tag = "") {
        auto row = std::make_shared<Localization>();
        row->Id = id;
        row->Language = language;
        row->Text = text;
        row->DebugDescription = tag;
        LocalizationKeeper::Instance().Add(row);
    }

    // The tab as the template makes it: the caption on a child, the button inactive until shown.
    QuestButton& MakeTab() {
        // The order matters: the tab is made inactive before the button is added, so Construct has
        // handed over the bus by the time a test activates it.
        engine::GameObject& tab = engine::GameObject::Create("Quests");
        tab.AddComponent<engine::RectTransform>();
        tab.SetActive(false);
        engine::GameObject& label = engine::GameObject::Create("Label", &tab);
        label.AddComponent<engine::RectTransform>();
        caption = &label.AddComponent<engine::Text>();
        // This placeholder matches no expected caption, so a match proves that the button wrote
        // the text.
        caption->SetText("Quests");
        auto& button = tab.AddComponent<QuestButton>();
        button.Construct(bus);
        return button;
    }
    // Adds to the count already owned instead of setting it.
    static void Own(const char* id, float count) { InventoryBridge::Instance().AddToInventory(id, count, nullptr); }

    engine::di::SignalBus bus;
    engine::Text* caption = nullptr;
};

TEST_F(QuestButtonTest, CaptionNamesTheLargestSeatOwned) {
    struct Case {
        float library, castle;
        const char* caption;
    };
    // A castle alone is enough for "City", and a library beside it changes nothing: the castle
    // outranks any number of libraries.
    for (const Case& c : {Case{0, 0, "Village"}, Case{1, 0, "Town"}, Case{0, 1, "City"}, Case{2, 1, "City"}}) {
        SCOPED_TRACE(c.caption);
        // The inventory outlives each pass. Without this, the library from the second case would
        // still be owned in the third, which is meant to test a castle alone.
        InventoryKeeper::Instance().Clear();
        if (c.library) Own("!library", c.library);
        if (c.castle) Own("!castle", c.castle);
        QuestButton& button = MakeTab();
        button.GetGameObject().SetActive(true);
        EXPECT_EQ(caption->GetText(), c.caption);
        // Each pass removes its own tab and runs a frame before the next one is built; MakeTab
        // then points caption at the new label.
        engine::Destroy(&button.GetGameObject());
        Frames(1);
    }
}

TEST_F(QuestButtonTest, FollowsPurchasesOnlyWhileShownAndCatchesUpWhenShownAgain) {
    QuestButton& button = MakeTab();
    button.GetGameObject().SetActive(true);
    EXPECT_EQ(caption->GetText(), "Village");
    Own("!library", 1);
    EXPECT_EQ(caption->GetText(), "Town");

    button.GetGameObject().SetActive(false);
    Own("!castle", 1);
    // The castle is already owned, but the hidden tab keeps its old text.
    EXPECT_EQ(caption->GetText(), "Town");
    // No purchase happens here, so the change to "City" must come from the button reading the
    // inventory again when it is shown.
    button.GetGameObject().SetActive(true);
    EXPECT_EQ(caption->GetText(), "City");

    // Gone, it no longer hears the inventory.
    engine::Destroy(&button.GetGameObject());
    Frames(1);
    Own("!library", 1);
    // Tests false when no listener is left. The purchase just above also runs with the button
    // gone.
    EXPECT_FALSE(InventoryBridge::Instance().PossibleQuestButtonChange);
}

TEST_F(QuestButtonTest, LanguageSwitchRewritesTheCaption) {
    Own("!library", 1);
    QuestButton& button = MakeTab();
    button.GetGameObject().SetActive(true);
    // The switch is asserted, so a language that was not found stops the test here and is not
    // mistaken for a stale caption. Going to French and back takes the caption from "Town" to
    // "Ville" to "Town", with no frame in between.
    ASSERT_TRUE(LocalizationKeeper::Instance().SelectLanguageByText("Français", bus));
    EXPECT_EQ(caption->GetText(), "Ville");
    ASSERT_TRUE(LocalizationKeeper::Instance().SelectLanguageByText("English", bus));
    EXPECT_EQ(caption->GetText(), "Town");
}

// The shipped tab bar: the home tab's own caption follows the kingdom and the language.
class ShippedQuestTabTest : public ui_test::MainScreenTest {};

TEST_F(ShippedQuestTabTest, TheHomeTabsCaptionIsTheKingdomsSeat) {
    KeepScreenClassesLinked();
    TabButton* tab = panel->GetTab("!Quests_tab");
    ASSERT_NE(tab, nullptr);
    auto* button = tab->GetGameObject().GetComponent<QuestButton>();
    ASSERT_NE(button, nullptr);
    // The tab itself is an item that must be owned: its count is set, then the panel refreshes
    // which tabs are active. The button follows changes only while shown, hence the check on
    // ActiveInHierarchy below.
    SetCount("!Quests_tab", 1);
    panel->UpdateActiveTabs();
    Frame();
    ASSERT_TRUE(tab->GetGameObject().ActiveInHierarchy());
    engine::Text* caption = button->buttonText.Get();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetGameObject().Name(), "Label");
    EXPECT_EQ(caption->GetText(), "Village");
    SetCount("!library", 1);
    EXPECT_EQ(caption->GetText(), "Town");
    // The switch goes through the container's own bus, not one made by the test.
    auto& bus = container.Resolve<engine::di::SignalBus>();
    ASSERT_TRUE(LocalizationKeeper::Instance().SelectLanguageByText("Français", bus));
    EXPECT_EQ(caption->GetText(), "Ville");
    // Bought while French is selected, so the caption must combine the new rank with the current
    // language.
    SetCount("!castle", 1);
    EXPECT_EQ(caption->GetText(), "Cité");
}

}  // namespace
