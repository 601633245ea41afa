/*
 * Checks a resource loader that answers repeated requests from a cache keyed by short type name
 * and then by path. In the fixture the loader's sources are replaced by functions that count reads
 * per path, so a test can tell a cache hit from a new read. One test outside the fixture reads a
 * real temporary folder instead. Cache and sources are static state, so they are reset around the
 * tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "framework/services/ResCache.h"
#include "framework/services/ResLoader.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/log/LogCapture.h"

namespace {

// Sources that count their reads and know a fixed set of paths.
class ResLoaderTest : public ::testing::Test {
protected:
    // The cache is emptied before the counting sources go in, so an entry from an earlier test
    // cannot hide a read.
    void SetUp() override {
        Utils::ResCache::ResetForTests();
        Utils::ResLoader::SetSource<engine::TextAsset>([this](std::string_view path) -> std::shared_ptr<engine::TextAsset> {
            ++reads[std::string(path)];
            // The one path that fails for text assets; the attempt is still counted, because the
            // counter goes up first.
            if (path == "missing") return nullptr;
            auto asset = std::make_shared<engine::TextAsset>();
            asset->Path = std::string(path);
            return asset;
        });
        Utils::ResLoader::SetSource<engine::Sprite>([this](std::string_view path) {
            // Counts into the same map as the text source, so the number for a path adds up reads
            // of both types.
            ++reads[std::string(path)];
            return engine::MakePlaceholderSprite(std::string(path));
        });
    }
    void TearDown() override {
        // The installed functions capture this, so they have to be replaced before the fixture is
        // destroyed.
        Utils::ResLoader::SetSource<engine::TextAsset>({});
        Utils::ResLoader::SetSource<engine::Sprite>({});
        Utils::ResCache::ResetForTests();
    }
    std::map<std::string, int> reads;
};

TEST_F(ResLoaderTest, TwoLoadsOfOnePathGiveTheSameObjectFromOneRead) {
    auto first = Utils::ResLoader::Load<engine::TextAsset>("GUI/Popups/InfoPopup");
    auto second = Utils::ResLoader::Load<engine::TextAsset>("GUI/Popups/InfoPopup");
    ASSERT_NE(first, nullptr);
    // Compares pointers, so an equal copy would not pass.
    EXPECT_EQ(first, second);
    EXPECT_EQ(reads["GUI/Popups/InfoPopup"], 1);
    EXPECT_EQ(Utils::ResCache::get<engine::TextAsset>("TextAsset", "GUI/Popups/InfoPopup"), first)
        << "kept under the short class name";
}

TEST_F(ResLoaderTest, AMissingResourceIsTriedAgainEachTimeAndLeavesNoEntry) {
    EXPECT_EQ(Utils::ResLoader::Load<engine::TextAsset>("missing"), nullptr);
    EXPECT_EQ(Utils::ResLoader::Load<engine::TextAsset>("missing"), nullptr);
    // Two reads for two calls: a null result is not remembered, so a resource that appears later
    // can still be found.
    EXPECT_EQ(reads["missing"], 2);
    EXPECT_EQ(Utils::ResCache::getCacheForType("TextAsset").count("missing"), 0u);
}

TEST_F(ResLoaderTest, OnePathAsTwoTypesKeepsOneEntryPerTypeName) {
    auto text = Utils::ResLoader::Load<engine::TextAsset>("Icons/Default");
    auto sprite = Utils::ResLoader::Load<engine::Sprite>("Icons/Default");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Utils::ResCache::getCacheForType("TextAsset").size(), 1u);
    EXPECT_EQ(Utils::ResCache::getCacheForType("Sprite").size(), 1u);
    // The path exists under "TextAsset", but the stored object is a text asset. Asking for it as a
    // sprite gives null instead of a wrongly typed pointer.
    EXPECT_EQ(Utils::ResCache::get<engine::Sprite>("TextAsset", "Icons/Default"), nullptr)
        << "an entry is never handed out as another type";
}

TEST_F(ResLoaderTest, AnEmptyPathIsRefusedWithTheErrorLine) {
    LogCapture log;
    EXPECT_EQ(Utils::ResLoader::Load<engine::TextAsset>(""), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].first, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].second, "path IsNullOrEmpty");
    // The empty path is turned away before the cache is touched, so not even an empty map for the
    // type is created.
    EXPECT_EQ(Utils::ResCache::TypeCount(), 0u);
}

TEST_F(ResLoaderTest, SetReplacesAndMissingTypesAreCreatedOnFirstUse) {
    EXPECT_EQ(Utils::ResCache::get<engine::TextAsset>("TextAsset", "a"), nullptr);
    auto first = std::make_shared<engine::TextAsset>();
    auto second = std::make_shared<engine::TextAsset>();
    Utils::ResCache::set("TextAsset", "a", first);
    Utils::ResCache::set("TextAsset", "a", second);
    EXPECT_EQ(Utils::ResCache::get<engine::TextAsset>("TextAsset", "a"), second);
    // Merely asking for the map of an unknown type creates it empty. Together with "TextAsset"
    // that makes the two types counted below.
    EXPECT_TRUE(Utils::ResCache::getCacheForType("Template").empty());
    EXPECT_EQ(Utils::ResCache::TypeCount(), 2u);
}

TEST(ResLoaderNameTest, ShortNameDropsNamespaces) {
    EXPECT_EQ(Utils::ResLoader::ShortName("engine::Template"), "Template");
    EXPECT_EQ(Utils::ResLoader::ShortName("Sprite"), "Sprite");
    // Namespaces inside the template argument stay. Cutting at the last "::" of the whole string
    // would leave "Sprite>" here, so the cut has to stop before the "<".
    EXPECT_EQ(Utils::ResLoader::ShortName("ui::Holder<engine::Sprite>"), "Holder<engine::Sprite>");
}

TEST(ResLoaderFolderTest, ReadsTheResourcesFolderOnce) {
    Utils::ResCache::ResetForTests();
    testing_support::TempDir assets{"brambleholt-assets"};
    std::filesystem::create_directories(assets / "Resources/Texts");
    std::ofstream(assets / "Resources/Texts/hello.txt") << "first";
    engine::Application::SetAssetsPath(assets.Path());
    // Drops whatever the engine loaded from an earlier assets folder, so the new path is really
    // read.
    engine::Resources::UnloadAll();

    auto first = Utils::ResLoader::Load<engine::TextAsset>("Texts/hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text, "first");
    // The file is changed and the engine's own resources are dropped, so the old object can now
    // come from ResCache alone.
    std::ofstream(assets / "Resources/Texts/hello.txt") << "changed";
    engine::Resources::UnloadAll();
    EXPECT_EQ(Utils::ResLoader::Load<engine::TextAsset>("Texts/hello"), first) << "answered from the cache";

    // The engine's resources, the assets path and the cache are static, and this test has no
    // fixture to restore them. It does so itself before the temporary folder goes away.
    engine::Resources::UnloadAll();
    engine::Application::ResetForTests();
    Utils::ResCache::ResetForTests();
}

}  // namespace
