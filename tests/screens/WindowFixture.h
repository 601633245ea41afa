#pragma once

// A feature window on the shipped main screen, with a player profile and
// prefs of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ScreenCapture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "engine/ui/Canvas.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/ScreenClasses.h"
#include "screens/panel/IHintPanelServices.h"
#include "tests/ui/UiTestSupport.h"

namespace screens_test {

// Panels that ask nothing of the rest of the game.
class QuietHintServices final : public IHintPanelServices {
public:
    void RecordPurchase(const std::string&, const std::string&) override {}
    void ShowNewTechnology(const std::shared_ptr<Modification>&, bool) override {}
    void ShowBoostOffer(const std::shared_ptr<Modification>&) override {}
    void PlayPurchaseSound(const std::string&) override {}
    void PlayClickSound() override {}
    void RequestSave() override {}
};

// The screen as drawn now, which must capture; kept as NAME.png in
// BRAMBLEHOLT_TEST_SHOTS when that is set.
inline void Shot(const std::string& name) {
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(engine::ScreenCapture::Capture());
    if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / (name + ".png"), engine::ImageFormat::Png);
}

class WindowTest : public ui_test::MainScreenTest {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetStore(&prefs);
        PlayerDataHandler::ResetInstance();
        KeepScreenClassesLinked();
        MainScreenTest::SetUp();
        PlayerDataHandler::Instance();
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        PlayerDataHandler::ResetInstance();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    Data::PlayerData& Profile() { return PlayerDataHandler::Instance().PlayerData(); }

    engine::PlayerPrefsStore prefs;
};

}  // namespace screens_test
