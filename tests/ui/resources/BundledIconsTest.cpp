/*
 * Checks the real icon table and art from the source tree in two passes. The first goes from the
 * table's rows to their pictures through the keeper's lookups. The second goes through the
 * resources atlas itself, hashing chosen sprites and comparing rectangles. The keeper is one
 * shared instance, so the rows loaded in SetUp are the ones the tests read afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/render/TexturePixels.h"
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
        // A fatal failure in SetUp skips the test's body, so no test here goes on with a table
        // that did not load. A file that cannot be opened arrives as an empty text.
        ASSERT_TRUE(GameResourcesKeeper::Instance().LoadInventoryFromJson(text.str()));
    }
};

TEST_F(BundledIcons, EveryRowHasItsPictureAndItsSheetSprite) {
    auto& keeper = GameResourcesKeeper::Instance();
    const auto& rows = keeper.GetAllById("default");
    // Keeps the loop below from passing merely because there are few or no rows to look at.
    ASSERT_GT(rows.size(), 100u);
    for (const auto& row : rows) {
        auto own = keeper.GetSpriteById(row->Id);
        ASSERT_TRUE(own && own->Texture && own->Texture->Pixels) << row->Id << " -> " << row->Path;
        EXPECT_EQ(own->Texture->Width, 128)
            << row->Id << " has only a stand-in picture: give it one in ICON_ART (scripts/generate-kingdom) "
            << "and run scripts/generate-art";
        // Ids ending in "_icon" are looked up as ages, the rest as buildings. This lookup is
        // separate from the row's own picture above, so a row can pass one and fail the other.
        const bool ageHeader = row->Id.ends_with("_icon");
        auto sheet = keeper.GetSpriteById(row->Id, true, false, ageHeader ? "Ages" : "Building");
        EXPECT_TRUE(sheet && sheet->Texture && sheet->Texture->Pixels) << row->Id;
    }
    for (const char* good : {"wood_ico", "plank_ico", "diamond_ico"}) {
        auto big = keeper.GetBigSprite(good);
        ASSERT_TRUE(big) << good;
        // Cuts off the four characters of "_ico": "wood_ico" has 8, so "wood" is left and the name
        // must be "icon_wood_big". Checking the name matters because a plain sprite would also be
        // non-null.
        EXPECT_EQ(big->Name, "icon_" + std::string(good).substr(0, std::string(good).size() - 4) + "_big");
    }
    EXPECT_TRUE(keeper.GetSpriteById("power_ico", true, false, "Tech"));
}

// The resources atlas is cut into pages so that it decodes side by side at start-up. Each page's
// sprites must show the art as the single picture it was cut from did: these are the pixels of one
// sprite of each page as drawn (when the icons are drawn anew, put the new values here).
TEST_F(BundledIcons, TheResourcesAtlasPagesShowTheArtAsDrawn) {
    auto sheet = engine::Resources::Load<engine::SpriteSheet>(GameResourcesKeeper::ResourcesAtlasPath);
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->Pages.size(), 1u);
    struct Case {
        const char* sprite;
        uint64_t pixels;
    };
    const Case cases[] = {
        {"icon_Military", 0xf121208e942b4a0bull},  {"icon_woodcutter", 0x73005daa8b80bee8ull},
        {"icon_catapult", 0x7b0d794605ee0b1bull},  {"icon_glass_big", 0xd0ab6363c1993fc0ull},
        {"icon_coin_big", 0x860afc6c9a786688ull},  {"icon_sword_big", 0x6710799f4a5dc030ull},
    };
    // Holds textures by pointer, so several sprites from one page count once.
    std::set<std::shared_ptr<engine::Texture2D>> pages;
    for (const auto& c : cases) {
        auto sprite = sheet->FindExact(c.sprite);
        ASSERT_TRUE(sprite && sprite->Texture && sprite->Texture->Pixels) << c.sprite;
        pages.insert(sprite->Texture);
        const auto& rect = sprite->TextureRect;
        uint64_t hash = 1469598103934665603ull;
        // The hash depends on the order of the pixels: row by row from the rectangle's y, and by
        // rising x within a row. Any other walk gives other values for the same art. The unsigned
        // product wraps at 64 bits, which is well defined.
        for (int y = int(rect.y); y < int(rect.y + rect.height); ++y)
            for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
                hash = (hash ^ sprite->Texture->Pixels->GetPixel(x, y)) * 1099511628211ull;
        EXPECT_EQ(hash, c.pixels) << c.sprite << std::hex << ": 0x" << hash;
    }
    // Holds only if the cases between them touch each page, so a sheet cut into more pages needs a
    // case from the new one.
    EXPECT_EQ(pages.size(), sheet->Pages.size());

    // Every sprite lies inside its page, apart from the others there.
    for (const auto& a : sheet->Sprites) {
        const auto& r = a->TextureRect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= a->Texture->Width && r.y + r.height <= a->Texture->Height)
            << a->Name;
        for (const auto& b : sheet->Sprites) {
            const auto& o = b->TextureRect;
            // Two rectangles on one page are apart if one ends at or before the start of the other
            // on either axis, so x 0 with width 64 and x 64 may touch. The sprite itself is let
            // through by the first test.
            bool apart = a == b || a->Texture != b->Texture || r.x + r.width <= o.x || o.x + o.width <= r.x ||
                         r.y + r.height <= o.y || o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << a->Name << " overlaps " << b->Name;
        }
    }
}

}  // namespace
