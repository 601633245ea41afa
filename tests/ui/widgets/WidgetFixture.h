/*
 * Gives widget tests a clean engine, with helpers that fill its tables and asset folder. SetUp
 * clears the global keepers and caches, then points the assets path at this fixture's own folder
 * and picks English; TearDown clears them again so nothing reaches the next test. The Write
 * helpers put files under the resources root, so they need SetUp to have run. Texts and icon rows
 * go into the singletons instead, and last until the next ResetTables.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/LogOnce.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "fixtures/TempDir.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/services/ResCache.h"
#include "tests/engine/core/CoreFixture.h"

namespace ui_widgets_test {

// The core test engine over a temporary assets folder, with empty icon,
// resource and text tables (English).
class WidgetTest : public core_test::CoreTest {
protected:
    // The order matters: the assets path must be set before Root() is used to create the folder,
    // and the language must be chosen after ResetTables, which resets the keeper that holds it.
    void SetUp() override {
        CoreTest::SetUp();
        ResetTables();
        engine::Application::SetAssetsPath(dir.Path() / "assets");
        std::filesystem::create_directories(engine::Resources::Root());
        LocalizationKeeper::Instance().SetCurrentLanguage("en");
    }
    // The tables are emptied while the core engine is still up, in the reverse order of SetUp.
    void TearDown() override {
        ResetTables();
        CoreTest::TearDown();
    }
    static void ResetTables() {
        engine::Resources::UnloadAll();
        engine::ResetLogOnceForTests();
        engine::Screen::Reset();
        Utils::ResCache::ResetForTests();
        GameResourcesKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        LocalizationKeeper::ResetInstance();
    }

    static void AddText(std::string id, std::string text, std::string language = "en") {
        auto row = std::make_shared<Localization>();
        row->Id = std::move(id);
        row->Language = std::move(language);
        row->Text = std::move(text);
        LocalizationKeeper::Instance().Add(row);
    }
    // Icon table rows, as the bundled file holds them: {"wood_ico", "Icons/wood"}, ...
    static void LoadIconRows(std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::string items;
        // Ids and paths go into the JSON unescaped, so they must not contain quotes or
        // backslashes. One row becomes {"Id": "wood_ico", "Path": "Icons/wood"}, with a comma
        // before each later one.
        for (const auto& [id, path] : rows)
            items += std::string(items.empty() ? "" : ",") + R"({"Id": ")" + id + R"(", "Path": ")" + path + R"("})";
        const std::string json =
            R"({"Type": "GameResourcesKeeper", "Items": {"default": {"Items": [)" + items + "]}}}";
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(GameResourcesKeeper::Instance().LoadInventoryFromJson(json));
    }
    // A small opaque picture under the resources folder.
    void WritePicture(const std::string& relative, int w = 4, int h = 4) {
        auto pixels = engine::TexturePixels::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels->SetPixel(x, y, 0x806040FF);
        // The relative path comes without an extension and may name subfolders, which are created
        // here.
        auto file = engine::Resources::Root() / (relative + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::SaveImage(*pixels, file, engine::ImageFormat::Png));
    }
    // A sheet whose sprites are 4 x 4 cells in a row, in the order given.
    void WriteSheet(const std::string& relative, std::initializer_list<const char*> names) {
        // Three names give a picture 12 wide and 4 high, with the sprites at x 0, 4 and 8.
        WritePicture(relative, 4 * static_cast<int>(names.size()), 4);
        std::string sprites;
        int x = 0;
        for (const char* name : names) {
            sprites += std::string(sprites.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "x": )" +
                       std::to_string(x) + R"(, "y": 0, "width": 4, "height": 4})";
            x += 4;
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(engine::Resources::Root() / (relative + ".sheet.json")) << R"({"sprites": [)" + sprites + "]}";
    }

    // A node with a rect of the given size under parent (or at the root).
    engine::GameObject& Node(const std::string& name, engine::Vector2 size = {100, 100},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& go = engine::GameObject::Create(name, parent);
        go.AddComponent<engine::RectTransform>().SetSizeDelta(size);
        return go;
    }

    // Lives as long as the fixture object, so it is still there while TearDown runs.
    testing_support::TempDir dir;
};

}  // namespace ui_widgets_test
