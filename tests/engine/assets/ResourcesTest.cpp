/*
 * Builds small asset trees in a temporary directory and checks what the asset loader makes of
 * them. A test writes text files, pictures or JSON under the resources root, asks for them by a
 * path relative to that root and without extension, and then compares the result, the cached
 * pointer and the number of log lines. The loader's cache and its record of what was already
 * logged outlive a single call, so the order of loads matters, and tests that repeat a case use
 * new names or reset that state first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/Font.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TempDir.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the loader at a fresh assets directory and gives the tests helpers to fill it. The base
// fixture supplies the log capture behind Logged and CountLogged.
class ResourcesTest : public render_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The assets path has to be set before Root() is asked for, because Root() lies below it;
        // the next line then creates that directory so tests can write and link into it.
        Application::SetAssetsPath(dir.Path() / "assets");
        fs::create_directories(Resources::Root());
    }
    fs::path Write(const std::string& relative, const std::string& content) {
        fs::path file = Resources::Root() / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader sees the whole content. Binary mode and std::string keep zero bytes and line
        // ends as given.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    // A picture whose pixel (x, y) is 0xXXYY00FF, so rects can be checked by colour.
    void WritePicture(const std::string& relative, int w, int h) {
        auto pixels = TexturePixels::Create(w, h);
        // Each coordinate has one byte, so w and h must not exceed 256. PNG is lossless, which
        // lets tests compare the loaded values exactly.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels->SetPixel(x, y, (uint32_t(x) << 24) | (uint32_t(y) << 16) | 0xFF);
        fs::path file = Resources::Root() / relative;
        fs::create_directories(file.parent_path());
        // A failed ASSERT here leaves this helper, not the calling test, which then carries on
        // without the picture.
        ASSERT_TRUE(SaveImage(*pixels, file, ImageFormat::Png));
    }

    testing_support::TempDir dir;
};

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    Write("Texts/inside.txt", "in");
    std::ofstream(dir.Path() / "assets" / "secret.txt") << "out";
    // Escape points at the parent of the assets directory. A path through it has no ".." and looks
    // as if it were inside the root, so it can be caught only by following the link. Alias is the
    // counterpart whose target stays inside.
    fs::create_directory_symlink(dir.Path(), Resources::Root() / "Escape");
    fs::create_directory_symlink(Resources::Root() / "Texts", Resources::Root() / "Alias");

    struct Case {
        const char* path;
        bool allowed;
    };
    const Case cases[] = {
        {"Texts/inside.txt", true},
        {"Texts//inside.txt", true},
        {"./Texts/inside.txt", true},
        {"Alias/inside.txt", true},  // a link that stays inside
        {"", false},
        {"/etc/passwd", false},
        {"../secret.txt", false},
        {"Texts/../../secret.txt", false},
        {"Texts/../inside.txt", false},  // ".." is refused even when it would stay inside
        {"Escape/assets/secret.txt", false},
        {"Escape/nothing/there.txt", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto resolved = ResolveInsideRoot(Resources::Root(), c.path, &error);
        EXPECT_EQ(resolved.has_value(), c.allowed) << c.path << ": " << error;
        if (!c.allowed) {
            EXPECT_FALSE(error.empty()) << c.path;
        }
    }
    // The length is passed because the text holds a zero byte: 8 characters, the zero, then 8 more
    // make 17. Without it the string would end at "Texts/in" and the zero would never reach the
    // check.
    EXPECT_FALSE(ResolveInsideRoot(Resources::Root(), std::string("Texts/in\0side.txt", 17)));

    // Through Load: null and one log line per path, however often it is asked.
    EXPECT_FALSE(Resources::Load<TextAsset>("../secret"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../secret"));
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/hostname"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Escape/assets/secret"));
    EXPECT_EQ(CountLogged("'../secret'"), 1);
    // Four calls but three different paths, since "../secret" was asked for twice, hence three
    // lines.
    EXPECT_EQ(CountLogged("refused"), 3);
    ASSERT_TRUE(Resources::Load<TextAsset>("Texts/inside"));
}

TEST_F(ResourcesTest, LoadsTextAssetsAndFoldersAndCachesThem) {
    Write("Texts/b.txt", "bee");
    Write("Texts/a.json", "{\"a\": 1}");
    // The explicit length keeps the zero in the middle; a plain literal would be cut after its
    // first byte.
    Write("Texts/c.bytes", std::string("\x01\x00\x02", 3));
    Write("Texts/Sub/d.txt", "not listed");
    Write("Texts/notes.md", "other kind");

    auto b = Resources::Load<TextAsset>("Texts/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Text, "bee");
    EXPECT_EQ(b->Name, "b");
    // Compares pointers: a repeated load hands back the cached object, not an equal copy.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/b"), b);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/c")->Bytes(), (std::vector<uint8_t>{1, 0, 2}));

    std::vector<std::string> names;
    for (const auto& asset : Resources::LoadAll<TextAsset>("Texts")) names.push_back(asset->Name);
    // Written as b, a, c but listed by name. The listing takes .txt, .json and .bytes, skips .md,
    // and does not descend into Sub.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

    Resources::UnloadAll();
    // After UnloadAll the same path is read again and gives a new object, so pointers obtained
    // earlier no longer match what Load returns.
    EXPECT_NE(Resources::Load<TextAsset>("Texts/b"), b);
    EXPECT_FALSE(Resources::Load<TextAsset>("Texts/none"));
}

TEST_F(ResourcesTest, LoadsSpritesSheetsAndLogsMissingOnesOnce) {
    WritePicture("Icons/dot.png", 4, 2);
    WritePicture("Icons/Sheet.png", 16, 8);
    Write("Icons/Sheet.sheet.json", R"({"sprites": [
        {"name": "icon_gold", "x": 0, "y": 0, "width": 8, "height": 8},
        {"name": "panel", "x": 8, "y": 2, "width": 8, "height": 6, "border": [1, 2, 3, 4], "pixelsPerUnit": 50},
        {"width": 3}
    ]})");

    auto dot = Resources::Load<Sprite>("Icons/dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Name, "dot");
    // A picture with no sheet file beside it becomes one sprite, named after the file and covering
    // the full 4 by 2 pixels.
    EXPECT_EQ(dot->TextureRect, Rect(0, 0, 4, 2));
    ASSERT_TRUE(dot->Texture && dot->Texture->Pixels);
    EXPECT_EQ(dot->Texture->Path, "Icons/dot");
    // x = 3 gives 0x03000000, y = 1 gives 0x00010000, and the low byte is FF, together 0x030100FF.
    // This would fail if rows were flipped or channels swapped.
    EXPECT_EQ(dot->Texture->Pixels->GetPixel(3, 1), 0x030100FFu);

    auto sheet = Resources::LoadAll<Sprite>("Icons/Sheet");
    ASSERT_EQ(sheet.size(), 2u);  // the entry without a name is skipped
    EXPECT_EQ(sheet[1]->Name, "panel");
    EXPECT_EQ(sheet[1]->TextureRect, Rect(8, 2, 8, 6));
    EXPECT_EQ(sheet[1]->Border, Vector4(1, 2, 3, 4));
    EXPECT_EQ(sheet[1]->PixelsPerUnit, 50);
    EXPECT_EQ(sheet[0]->Texture, sheet[1]->Texture);
    // A colon separates the sheet's path from the sprite's name, and this route reaches the same
    // object that LoadAll returned.
    EXPECT_EQ(Resources::Load<Sprite>("Icons/Sheet:panel"), sheet[1]);
    // Find ignores case: "ICON_GOLD" matches the entry "icon_gold".
    EXPECT_EQ(Resources::Load<SpriteSheet>("Icons/Sheet")->Find("ICON_GOLD"), sheet[0]);

    std::vector<std::string> all;
    for (const auto& s : Resources::LoadAll<Sprite>("Icons")) all.push_back(s->Name);
    // The sheet's picture does not add a sprite called "Sheet"; its named entries take its place,
    // ahead of dot.
    EXPECT_EQ(all, (std::vector<std::string>{"icon_gold", "panel", "dot"}));

    EXPECT_FALSE(Resources::Load<Sprite>("Icons/missing"));
    EXPECT_FALSE(Resources::Load<Sprite>("Icons/missing"));
    EXPECT_FALSE(Resources::Load<Sprite>("Icons/Sheet:nope"));
    // Failures are remembered for logging: two requests for the missing sprite leave one line.
    EXPECT_EQ(CountLogged("Icons/missing"), 1);
    EXPECT_EQ(CountLogged("Icons/Sheet:nope"), 1);

    // A file that is not a picture: null and an error line, no crash.
    Write("Icons/broken.png", "not a png");
    EXPECT_FALSE(Resources::Load<Sprite>("Icons/broken"));
    EXPECT_EQ(CountLogged("Icons/broken"), 1);
}

TEST_F(ResourcesTest, SheetsCutIntoPagesFindEachSpriteOnItsPage) {
    WritePicture("Icons/Atlas.png", 16, 8);
    WritePicture("Icons/Atlas_1.png", 8, 4);
    // Page 0 is the sheet's own picture and the "pages" list continues from 1, so this sheet has
    // pages 0 and 1. "small" names no page and falls on 0, while page 2 of "lost" does not exist.
    Write("Icons/Atlas.sheet.json", R"({"pages": ["Atlas_1"], "sprites": [
        {"name": "small", "x": 0, "y": 0, "width": 8, "height": 8},
        {"name": "big", "page": 1, "x": 4, "y": 1, "width": 4, "height": 3},
        {"name": "lost", "page": 2, "x": 0, "y": 0, "width": 1, "height": 1}
    ]})");
    // Decoded ahead, as the start-up does for its folders; the loads below take those pixels.
    Resources::Prefetch("Icons");

    auto sheet = Resources::Load<SpriteSheet>("Icons/Atlas");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Pages.size(), 2u);
    EXPECT_EQ(sheet->Texture, sheet->Pages[0]);
    ASSERT_EQ(sheet->Sprites.size(), 2u);  // a sprite on no page of the sheet is left out, and said so
    EXPECT_EQ(CountLogged("'lost'"), 1);
    auto big = Resources::Load<Sprite>("Icons/Atlas:big");
    ASSERT_TRUE(big && big->Texture && big->Texture->Pixels);
    EXPECT_EQ(big->Texture, sheet->Pages[1]);
    // WritePicture colours by coordinates alone, so pixel (4, 1) looks the same in both pictures.
    // The width tells them apart: 8 for Atlas_1, 16 for Atlas.
    EXPECT_EQ(big->Texture->Width, 8);
    EXPECT_EQ(big->TextureRect, Rect(4, 1, 4, 3));
    EXPECT_EQ(big->Texture->Pixels->GetPixel(4, 1), 0x040100FFu);
    EXPECT_EQ(Resources::Load<Sprite>("Icons/Atlas:small")->Texture, sheet->Pages[0]);

    // A page is a picture of its sheet, not a sprite of its own in the folder.
    std::vector<std::string> all;
    for (const auto& s : Resources::LoadAll<Sprite>("Icons")) all.push_back(s->Name);
    // "small" before "big" shows that sprites keep the order of the JSON and are not sorted by
    // name.
    EXPECT_EQ(all, (std::vector<std::string>{"small", "big"}));
}

TEST_F(ResourcesTest, SheetsWithBadPagesAreRefusedWithTheReason) {
    WritePicture("Icons/Atlas.png", 8, 8);
    // This picture exists, so the "../Other/Page" case is refused for the form of its path and not
    // because the file is absent.
    WritePicture("Other/Page.png", 8, 8);
    struct Case {
        const char* pages;
        const char* reason;
    };
    const Case cases[] = {
        {R"("Atlas_1")", "bad \"pages\""},
        {R"([7])", "bad \"pages\""},
        {R"(["../Other/Page"])", "bad \"pages\""},
        {R"([""])", "bad \"pages\""},
        {R"(["Atlas_9"])", "page 'Atlas_9' is missing"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new name per case keeps the cache and the once-only logging of one case from affecting
        // the next.
        const std::string name = "Bad" + std::to_string(n++);
        WritePicture("Icons/" + name + ".png", 8, 8);
        Write("Icons/" + name + ".sheet.json", std::string(R"({"pages": )") + c.pages +
                                                   R"(, "sprites": [{"name": "a", "x": 0, "y": 0, "width": 8, "height": 8}]})");
        EXPECT_FALSE(Resources::Load<SpriteSheet>("Icons/" + name)) << c.pages;
        EXPECT_FALSE(Resources::Load<Sprite>("Icons/" + name + ":a")) << c.pages;
        // The sheet and one of its sprites are both requested, yet the reason is logged a single
        // time.
        EXPECT_EQ(CountLogged(c.reason), 1) << c.pages;
        // Four cases share the same reason text; without clearing, the second would count 2.
        Logged.clear();
    }
}

TEST_F(ResourcesTest, LoadsMaterialsWithTheirParameters) {
    WritePicture("Textures/Circle.png", 2, 2);
    // Each group but "colors" has one good entry and one bad: a string as a float, two numbers
    // where a vector needs four, a texture that does not exist. Bad entries are dropped and
    // logged, and the material still loads.
    Write("Materials/Overlay.material.json", R"({
        "shader": "UI/Cutout",
        "floats": { "_Amount": 0.5, "_Bad": "x" },
        "vectors": { "_PosMod": [10, 10, 1, 1], "_Short": [1, 2] },
        "colors": { "_Tint": "#FF000080" },
        "textures": { "_HightlightTex": "Textures/Circle", "_Gone": "Textures/None" } })");
    auto material = Resources::Load<Material>("Materials/Overlay");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Shader, "UI/Cutout");
    EXPECT_EQ(material->GetFloat("_Amount"), 0.5f);
    EXPECT_EQ(material->GetVector("_PosMod"), Vector4(10, 10, 1, 1));
    // Colours are read back as vectors with channels from 0 to 1; the last byte, 0x80, is 128 and
    // becomes 128 / 255, about 0.502.
    EXPECT_EQ(material->GetVector("_Tint"), Vector4(1, 0, 0, 128 / 255.f));
    ASSERT_TRUE(material->GetTexture("_HightlightTex"));
    EXPECT_EQ(material->GetTexture("_HightlightTex")->Width, 2);
    EXPECT_FALSE(material->HasFloat("_Bad"));
    EXPECT_FALSE(material->HasVector("_Short"));
    EXPECT_FALSE(material->HasTexture("_Gone"));
    EXPECT_EQ(CountLogged("floats._Bad"), 1);
    EXPECT_EQ(CountLogged("vectors._Short"), 1);
    EXPECT_EQ(CountLogged("Textures/None"), 1);
    // Not a template, though it ends in .json.
    EXPECT_TRUE(Resources::LoadAll<Template>("Materials").empty());
}

TEST_F(ResourcesTest, LoadsFontsAndRefusesBrokenTemplates) {
    // Besides making the empty font, this creates the Fonts directory, which copy_file on the next
    // line needs and would not create itself.
    Write("Fonts/Shipped.ttf", "");
    fs::copy_file(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets/Resources/Fonts/DejaVuSans.ttf", Resources::Root() / "Fonts/Real.ttf");
    EXPECT_TRUE(Resources::Load<Font>("Fonts/Real"));
    EXPECT_FALSE(Resources::Load<Font>("Fonts/Shipped"));  // empty file
    EXPECT_EQ(CountLogged("Shipped.ttf"), 1);

    Write("GUI/Good.json", R"({"name": "Good", "children": [{"name": "A"}]})");
    Write("GUI/NotJson.json", "{ nope");
    Write("GUI/BadShape.json", R"({"children": [{"name": "A", "components": [{"fields": {}}]}]})");
    // Read on the spot, and read ahead as the start-up does: the same templates, the same complaints.
    for (bool ahead : {false, true}) {
        Resources::UnloadAll();
        // Both resets are needed for the second pass: a remembered message would not be logged
        // again and count 0, while leftover lines from the first pass would be counted too.
        ResetLogOnceForTests();
        Logged.clear();
        if (ahead) Resources::PrefetchTemplates("GUI");
        auto good = Resources::Load<Template>("GUI/Good");
        ASSERT_TRUE(good) << ahead;
        EXPECT_EQ(good->NodeCount(), 2);
        EXPECT_EQ(good->Path(), "GUI/Good");
        EXPECT_EQ(Resources::Load<Template>("GUI/Good"), good);
        EXPECT_FALSE(Resources::Load<Template>("GUI/NotJson"));
        EXPECT_FALSE(Resources::Load<Template>("GUI/BadShape"));
        EXPECT_EQ(CountLogged("'GUI/NotJson' is malformed"), 1) << ahead;
        EXPECT_EQ(CountLogged("BadShape/A: components[0] needs a \"class\""), 1) << ahead;
        // The two broken templates are left out of the folder listing, and it still returns the
        // good one.
        EXPECT_EQ(Resources::LoadAll<Template>("GUI").size(), 1u);
    }
}

}  // namespace
