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

namespace {

class LocalizationAutoText : public ::testing::Test {
protected:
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

}  // namespace
