/*
 * Checks that labels show the text of the current language and change with it, both for
 * AutoTextLocalizer components and for texts set from code through LocalizedText. Each test builds
 * scene objects, runs a frame so components start, then switches language or adds rows and runs
 * another frame before reading the labels. The rule running through the later tests is ownership:
 * a label is rewritten only while it still shows the text its localizer gave or recognises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/ui/Text.h"
#include "framework/localization/AutoTextLocalizer.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/LocalizedText.h"

namespace {

class LocalizationAutoText : public ::testing::Test {
protected:
    // The keeper is reset before rows are added, so each test starts with exactly these three.
    // "child_loc" has no German row on purpose; a later test needs that gap.
    void SetUp() override {
        ResetEngine();
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        LocalizationKeeper::ResetInstance();
        AddRow("title_loc", "en", "Kingdom");
        AddRow("title_loc", "de", "Koenigreich");
        AddRow("child_loc", "en", "Child");
        Keeper().SetCurrentLanguage("en");
    }
    // The scene is cleared first, so localizers are gone before the keeper they read from is
    // reset.
    void TearDown() override {
        ResetEngine();
        engine::Time::SetCurrent(nullptr);
        LocalizationKeeper::ResetInstance();
    }
    static void ResetEngine() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    static LocalizationKeeper& Keeper() { return LocalizationKeeper::Instance(); }
    // Rows for one Id differ by Language, so a translated text is a pair of calls with the same
    // id.
    static void AddRow(std::string id, std::string language, std::string text) {
        auto row = std::make_shared<Localization>();
        row->Id = std::move(id);
        row->Language = std::move(language);
        row->Text = std::move(text);
        Keeper().Add(row);
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
};

// With no LocId set, the object's own name is the text id. The label is filled by the first frame,
// and a language switch reaches it on the next frame, not inside the setter.
TEST_F(LocalizationAutoText, DrivesItsOwnLabelAndFollowsALanguageChangeNextFrame) {
    auto& go = engine::GameObject::Create("title_loc");
    auto& label = go.AddComponent<engine::Text>();
    go.AddComponent<AutoTextLocalizer>();
    loop.RunFrame();
    EXPECT_EQ(label.GetText(), "Kingdom");

    Keeper().SetCurrentLanguage("de");
    loop.RunFrame();
    EXPECT_EQ(label.GetText(), "Koenigreich");
}

// The parent has no label of its own, so its children are searched in order. The first is passed
// over because it has its own localizer, "plain" is taken, and "later" stays empty since one label
// is enough.
TEST_F(LocalizationAutoText, TakesTheFirstChildLabelNotDrivenByItsOwnLocalizer) {
    auto& parent = engine::GameObject::Create("title_loc");
    auto& driven = engine::GameObject::Create("child_loc", &parent);
    auto& drivenLabel = driven.AddComponent<engine::Text>();
    driven.AddComponent<AutoTextLocalizer>();
    auto& plain = engine::GameObject::Create("plain", &parent);
    auto& plainLabel = plain.AddComponent<engine::Text>();
    auto& later = engine::GameObject::Create("later", &parent);
    auto& laterLabel = later.AddComponent<engine::Text>();
    parent.AddComponent<AutoTextLocalizer>();

    loop.RunFrame();
    EXPECT_EQ(drivenLabel.GetText(), "Child");
    EXPECT_EQ(plainLabel.GetText(), "Kingdom");
    EXPECT_EQ(laterLabel.GetText(), "");
}

// The first object has no label when its localizer starts, so one added afterwards stays empty.
// The second loses its label after the start, and the following frames must run without touching
// the destroyed label.
TEST_F(LocalizationAutoText, LooksForItsLabelOnlyAtStartAndSurvivesItsDestruction) {
    auto& lonely = engine::GameObject::Create("title_loc");
    lonely.AddComponent<AutoTextLocalizer>();
    auto& go = engine::GameObject::Create("title_loc");
    auto& labelObject = engine::GameObject::Create("label", &go);
    labelObject.AddComponent<engine::Text>();
    go.AddComponent<AutoTextLocalizer>();
    loop.RunFrame();

    auto& lateLabel = lonely.AddComponent<engine::Text>();
    engine::Destroy(&labelObject);
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(lateLabel.GetText(), "");
}

// A template caption named by LocId: the node keeps its own name.
engine::Text& Caption(const std::string& text, const std::string& id) {
    auto& go = engine::GameObject::Create("Label");
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    // LocId is set before any frame runs, so the localizer already has it when it starts, along
    // with the template text to compare against.
    go.AddComponent<AutoTextLocalizer>().LocId = id;
    return label;
}

TEST_F(LocalizationAutoText, ACaptionByIdFollowsTheLanguageOnlyWhileItShowsItsOwnText) {
    engine::Text& caption = Caption("Kingdom", "title_loc");
    engine::Text& untranslated = Caption("Child", "child_loc");
    engine::Text& written = Caption("Kingdom", "title_loc");
    engine::Text& unknown = Caption("Castle", "castle_loc");
    loop.RunFrame();
    // Written after the start, so the label no longer shows the text for its id and later switches
    // must leave it alone.
    written.SetText("Gold: 5");  // a screen's own text
    Keeper().SetCurrentLanguage("de");
    loop.RunFrame();
    EXPECT_EQ(caption.GetText(), "Koenigreich");
    EXPECT_EQ(untranslated.GetText(), "Child") << "no German row: the template text, not the id";
    EXPECT_EQ(written.GetText(), "Gold: 5");
    EXPECT_EQ(unknown.GetText(), "Castle");

    // Rows read after the caption started (the table loads while the screen is built).
    AddRow("castle_loc", "en", "Castle");
    // The language is already "de" and does not change here. The new English row matches the
    // "Castle" on display, so the caption is recognised as its own text and becomes "Burg": added
    // rows alone must trigger another look.
    AddRow("castle_loc", "de", "Burg");
    loop.RunFrame();
    EXPECT_EQ(unknown.GetText(), "Burg");
    Keeper().SetCurrentLanguage("en");
    loop.RunFrame();
    EXPECT_EQ(caption.GetText(), "Kingdom");
    EXPECT_EQ(written.GetText(), "Gold: 5");
}

TEST_F(LocalizationAutoText, ACodeWrittenTextIsWrittenAgainAfterASwitchUntilSomethingElseWritesIt) {
    auto& first = engine::GameObject::Create("first").AddComponent<engine::Text>();
    auto& second = engine::GameObject::Create("second").AddComponent<engine::Text>();
    int produced = 0;
    // The producer is called once by Set and once per language change: 1 at the start, 2 after
    // "de", 3 after "en". Frames without a change do not call it.
    LocalizedText::Set(&first, [&produced] {
        ++produced;
        return Keeper().Localize("title_loc") + "!";
    });
    LocalizedText::SetId(&second, "title_loc");
    EXPECT_EQ(first.GetText(), "Kingdom!") << "written at once";
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(produced, 1) << "nothing to do while the language stays";

    // A write from elsewhere ends the link for good. Returning to "en" later does not bring
    // "Kingdom" back.
    second.SetText("42");
    Keeper().SetCurrentLanguage("de");
    loop.RunFrame();
    EXPECT_EQ(first.GetText(), "Koenigreich!");
    EXPECT_EQ(second.GetText(), "42") << "the label's new owner keeps it";
    Keeper().SetCurrentLanguage("en");
    loop.RunFrame();
    EXPECT_EQ(second.GetText(), "42");
    EXPECT_EQ(produced, 3);
}

}  // namespace
