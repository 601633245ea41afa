/*
 * Checks the streaming walk over game data: the reader goes through the JSON text and calls back
 * once per row with the class name in force, and the callback decides whether to read the row.
 * Load plays the loader and collects the rows it knows. The tests compare row order, class names,
 * default values and the place reported when the walk fails.
 */
#include <gtest/gtest.h>

#include "engine/json/GameDataReader.h"
#include "tests/engine/json/JsonTestTypes.h"

namespace {

using namespace engine::json;
using jsontest::InventoryRow;
using jsontest::Resource;

// What a keeper loader does with the walk: rows of known classes are read and
// kept in order, rows of anything else are skipped.
struct Loaded {
    std::vector<std::pair<std::string, std::string>> Rows;  // class, row id
    std::vector<Resource> Resources;
};

JsonResult Load(std::string_view text, Loaded& loaded) {
    return GameDataReader::Read(text, [&](const std::string& className, const JsonRow& row) {
        if (className == "ResourcesKeeper") {
            Resource r;
            // A failed read is returned before anything is recorded, so Loaded holds only rows
            // that were read completely. Returning the failure is also what stops the walk.
            if (JsonResult read = row.Populate(r); !read) return read;
            // Must come before the move on the next line, which leaves r.Id unspecified.
            loaded.Rows.emplace_back(className, r.Id);
            loaded.Resources.push_back(std::move(r));
        } else if (className == "InventoryKeeper") {
            InventoryRow r;
            if (JsonResult read = row.Populate(r); !read) return read;
            loaded.Rows.emplace_back(className, r.Id);
        }
        // Success is also the answer for an unknown class, so the walk carries on with the next
        // row.
        return JsonResult::Success();
    });
}

TEST(JsonGameData, WalksBlocksInFileOrderWithTheCurrentClassName) {
    // The text and the number inside Items are not objects, so they produce no row. The third
    // block has Items ahead of Type, so its two rows fall under different classes.
    const char* text = R"([
        {"Type":"ResourcesKeeper","Items":[{"Id":"wood"},[{"Id":"stone"}],"ignored",3]},
        {"Type":"InventoryKeeper","Items":[{"Id":"gold"}]},
        {"Items":[{"Id":"early"}],"Type":"ResourcesKeeper","Row":{"Id":"direct"}},
        {"Type":"NotAKeeper","Items":[{"Id":"skipped","Nested":{"Id":"not a row"}}]},
        {"Type":"ResourcesKeeper","Items":[{"Id":"again"}]}
    ])";
    Loaded loaded;
    JsonResult r = Load(text, loaded);
    ASSERT_TRUE(r) << r.Message;
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(loaded.Rows, (std::vector<Row>{
                               {"ResourcesKeeper", "wood"},
                               {"ResourcesKeeper", "stone"},  // arrays at any depth are passed through
                               {"InventoryKeeper", "gold"},
                               {"InventoryKeeper", "early"},  // before this block's "Type": the previous class
                               {"ResourcesKeeper", "direct"},  // a row as a member value
                               {"ResourcesKeeper", "again"},  // an unknown class skips only its own rows
                           }));
    // Rows keep their constructor values for members they lack.
    EXPECT_EQ(loaded.Resources[0].Tag, "Raw");
    EXPECT_EQ(loaded.Resources[0].SortOrder, 7);
}

TEST(JsonGameData, RowsReadWholeWithNestedValues) {
    Loaded loaded;
    ASSERT_TRUE(Load(R"({"Type":"ResourcesKeeper","Items":[{"Id":"a","Note":null,"Extra":[{"x":1}],"SortOrder":2}]})",
                     loaded));
    // Extra contains an object of its own, yet there is one row: what is nested in a row belongs
    // to it and is not walked separately.
    ASSERT_EQ(loaded.Resources.size(), 1u);
    EXPECT_FALSE(loaded.Resources[0].Note.has_value());
    EXPECT_EQ(loaded.Resources[0].SortOrder, 2);
}

TEST(JsonGameData, AFaultStopsTheWalkWithItsPlaceAndEarlierRowsStay) {
    struct Case {
        const char* Text;
        const char* Path;
        const char* Message;
    };
    // In the first case the bad value is in block 0, item 1, hence the path
    // [0].Items[1].SortOrder, and the block after it is not reached. The last text breaks off in
    // the middle and has no path to report.
    const Case cases[] = {
        {R"([{"Type":"ResourcesKeeper","Items":[{"Id":"ok"},{"Id":"bad","SortOrder":"x"}]},{"Items":[{"Id":"never"}]}])",
         "[0].Items[1].SortOrder", "expected a whole number"},
        {R"([{"Type":"ResourcesKeeper","Items":[{"Id":"ok"}]},{"Type":5}])", "[1].Type", "must be a text"},
        {R"([{"Type":"ResourcesKeeper","Items":[{"Id":"ok"}]},{"Items":[)", "", "parse error"},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        JsonResult r = Load(c.Text, loaded);
        EXPECT_FALSE(r) << c.Text;
        EXPECT_EQ(r.Path, c.Path) << r.Message;
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << r.Message;
        // "ok" is kept even when the text later proves malformed, so rows are handed out during
        // the walk and not after a full parse. A caller that needs all or nothing must discard
        // them itself.
        ASSERT_EQ(loaded.Rows.size(), 1u) << c.Text;
        EXPECT_EQ(loaded.Rows[0].second, "ok");
    }
}

}  // namespace
