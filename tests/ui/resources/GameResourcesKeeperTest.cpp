#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/SpriteSheet.h"
#include "engine/ui/Sprite.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

using GRK = GameResourcesKeeper;

class IconLookup : public ui_widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WritePicture("Icons/wood");
        WritePicture("Icons/stone_age");
        // Two sprites may share a name apart from case; the typed lookups tell them apart or not.
        WriteSheet(std::string(GRK::ResourcesAtlasPath),
                   {"icon_wood", "icon_wood_big", "icon_Stone", "icon_clay", "icon_Masonry", "icon_kiln_fire",
                    "icon_sword_big", "boost_one_ico", "icon_quest"});
        WriteSheet(std::string(GRK::AgesAtlasPath), {"stone_age"});
        WriteSheet(std::string(GRK::ShopAtlasPath), {"BOOST_ONE_ICO"});
        WriteSheet(std::string(GRK::QuestsAtlasPath), {"label"});
    }
    static GRK& Keeper() { return GRK::Instance(); }
    // Where a sprite came from: "<resource path>:<sprite name>", or "none".
    static std::string Origin(const GRK::SpritePtr& sprite) {
        if (!sprite) return "none";
        return (sprite->Texture ? sprite->Texture->Path : std::string("?")) + ":" + sprite->Name;
    }
};

TEST_F(IconLookup, ByAtlasTypeWithItsFallbacks) {
    LoadIconRows({{"wood_ico", "Icons/wood"}, {"stone_age_ico_icon", "Icons/stone_age"}});
    const std::string res = std::string(GRK::ResourcesAtlasPath) + ":";
    struct Case {
        const char* id;
        const char* type;
        std::string expected;
    };
    const Case cases[] = {
        {"wood_ico", "", "Icons/wood:wood"},                       // the row's own sprite
        {"wood_ico", "Particle", "Icons/wood:wood"},               // treated like no type
        {"big_wood_ico", "", "Icons/wood:wood"},                   // "big_" leaves the id for its row
        {"wood_ico", "Raw", res + "icon_wood_big"},                // the big one first
        {"clay_ico", "Crafting", res + "icon_clay"},               // no big one: the plain one
        {"stone_ico", "Raw", "none"},                              // exact case for goods
        {"stone_ico", "Building", res + "icon_Stone"},             // other types ignore case
        {"Masonry_ico", "Tech", res + "icon_Masonry"},             // by a part of the name
        {"kiln_ico", "MultiTech", res + "icon_kiln_fire"},
        {"power_ico", "Tech", res + "icon_sword_big"},
        {"quest_ico", "QuestAtlas", res + "icon_quest"},
        {"boost_one_ico", "BoostTab_dailyDeals", res + "boost_one_ico"},
        {"boost_one_ico", "BoostTab_offers", std::string(GRK::ShopAtlasPath) + ":BOOST_ONE_ICO"},
        {"stone_age_ico_icon", "Ages", std::string(GRK::AgesAtlasPath) + ":stone_age"},  // by the row's file name
        {"iron_age_ico_icon", "Ages", "none"},                     // no row, no age icon
        {"nothing_ico", "Jobs", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Origin(Keeper().GetSpriteById(c.id, true, false, c.type)), c.expected) << c.id << " / " << c.type;

    EXPECT_EQ(Origin(Keeper().GetBigSprite("wood_ico")), res + "icon_wood_big");
    EXPECT_EQ(Origin(Keeper().GetBigSprite("clay_ico")), res + "icon_clay");
    EXPECT_EQ(Origin(Keeper().GetBigSprite("stone_ico")), "none");
}

TEST_F(IconLookup, AnIdWithoutARowGivesNoSpriteAndTheErrorLine) {
    LoadIconRows({{"wood_ico", "Icons/wood"}});
    EXPECT_FALSE(Keeper().GetSpriteById("nothing_ico"));
    EXPECT_EQ(Keeper().LastPath(), "");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "path IsNullOrEmpty"), logged.end());
}

TEST_F(IconLookup, TheCacheFollowsTheTableAsItIsLoadedAndReloaded) {
    // Asked before the rows are there: nothing, and asked again once they are.
    EXPECT_FALSE(Keeper().GetSpriteById("wood_ico"));
    LoadIconRows({{"wood_ico", "Icons/wood"}});
    EXPECT_EQ(Origin(Keeper().GetSpriteById("wood_ico")), "Icons/wood:wood");
    LoadIconRows({{"wood_ico", "Icons/stone_age"}});
    EXPECT_EQ(Origin(Keeper().GetSpriteById("wood_ico")), "Icons/stone_age:stone_age");
}

TEST_F(IconLookup, AtlasTypesThatHaveASheetLookup) {
    for (const char* type : {"Jobs", "Raw", "Special", "Ages", "Tech", "QuestAtlas", "Building", "Leader", "Legacy",
                             "Military", "Crafting", "MultiTech", "BoostTab_dailyDeals", "xBoostTab_y"})
        EXPECT_TRUE(GRK::CheckAtlasesByModification(type)) << type;
    for (const char* type : {"", "Facilities", "raw", "Particle", "craft"})
        EXPECT_FALSE(GRK::CheckAtlasesByModification(type)) << type;
}

}  // namespace
