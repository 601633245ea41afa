/*
 * Searches the resources folder for template JSON and loads each non-empty string found under the
 * keys "Sprite", "Texture" or "Font", at whatever depth it sits. A failed load is reported with
 * the template's relative path and the search goes on, so one run can list several broken names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

namespace fs = std::filesystem;

// Every picture and font a shipped template names is there: a misspelt sprite
// would only show as a placeholder on some screen nobody opened.
class TemplateArt : public ui_widgets_test::WidgetTest {};

TEST_F(TemplateArt, EverySpriteTextureAndFontATemplateNamesExists) {
    engine::Application::SetAssetsPath(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
    const fs::path root = engine::Resources::Root();
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // Sheets and materials are JSON too but are not templates. The extension is only the last
        // part, ".json", so they have to be told apart by the end of the whole name.
        if (entry.path().extension() != ".json" || name.ends_with(".sheet.json") || name.ends_with(".material.json"))
            continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, malformed text comes back as a discarded value, which lets
        // the check below name the file.
        auto json = nlohmann::json::parse(in, nullptr, false);
        const std::string where = fs::relative(entry.path(), root).string();
        ASSERT_FALSE(json.is_discarded()) << where;
        // A std::function because the lambda calls itself, which it could not do through a
        // variable declared auto.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (node.is_array()) {
                for (const auto& item : node) walk(item);
                return;
            }
            if (!node.is_object()) return;
            for (auto it = node.begin(); it != node.end(); ++it) {
                const auto& value = it.value();
                if (value.is_string() && !value.get<std::string>().empty()) {
                    const std::string path = value.get<std::string>();
                    if (it.key() == "Sprite") {
                        auto sprite = engine::Resources::Load<engine::Sprite>(path);
                        EXPECT_TRUE(sprite && sprite->Texture && sprite->Texture->Pixels) << where << ": " << path;
                        ++checked;
                    } else if (it.key() == "Texture") {
                        auto texture = engine::Resources::Load<engine::Texture2D>(path);
                        EXPECT_TRUE(texture && texture->Pixels) << where << ": " << path;
                        ++checked;
                    } else if (it.key() == "Font") {
                        EXPECT_TRUE(engine::Resources::Load<engine::Font>(path)) << where << ": " << path;
                        ++checked;
                    }
                }
                // Goes down into the value whatever its key was; strings and numbers return at
                // once at the top of walk.
                walk(value);
            }
        };
        walk(json);
    }
    // If no template were found, the loops would pass without a single check.
    EXPECT_GT(checked, 0);
}

}  // namespace
