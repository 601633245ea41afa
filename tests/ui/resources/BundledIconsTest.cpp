#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Sprite.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

// The icon table as shipped, against the art as shipped.
class BundledIcons : public ui_widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const std::filesystem::path assets = std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets";
        engine::Application::SetAssetsPath(assets);
        std::ifstream in(assets / "StreamingAssets/Keepers/GameResourcesKeeper.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(GameResourcesKeeper::Instance().LoadInventoryFromJson(text.str()));
    }
};

TEST_F(BundledIcons, EveryRowHasItsPictureAndItsSheetSprite) {
    auto& keeper = GameResourcesKeeper::Instance();
    const auto& rows = keeper.GetAllById("default");
    ASSERT_GT(rows.size(), 100u);
    for (const auto& row : rows) {
        auto own = keeper.GetSpriteById(row->Id);
        ASSERT_TRUE(own && own->Texture && own->Texture->Pixels) << row->Id << " -> " << row->Path;
        EXPECT_EQ(own->Texture->Width, 128)
            << row->Id << " has only a stand-in picture: give it one in ICON_ART (scripts/generate-kingdom) "
            << "and run scripts/generate-art";
        const bool ageHeader = row->Id.ends_with("_icon");
        auto sheet = keeper.GetSpriteById(row->Id, true, false, ageHeader ? "Ages" : "Building");
        EXPECT_TRUE(sheet && sheet->Texture && sheet->Texture->Pixels) << row->Id;
    }
    for (const char* good : {"wood_ico", "plank_ico", "diamond_ico"}) {
        auto big = keeper.GetBigSprite(good);
        ASSERT_TRUE(big) << good;
        EXPECT_EQ(big->Name, "icon_" + std::string(good).substr(0, std::string(good).size() - 4) + "_big");
    }
    EXPECT_TRUE(keeper.GetSpriteById("power_ico", true, false, "Tech"));
}

}  // namespace
