// The shipped localisation table: every text a player reads in English has its
// French text, with the same placeholders, and both languages can be picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The tag holds the item's DebugDescription, which is how the rows naming the languages are told
// apart from ordinary texts.
struct Row {
    std::string id, language, text, tag;
};

std::vector<Row> LocalizationRows() {
    std::ifstream in(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "StreamingAssets" / "Keepers" / "keepers.json");
    // parse() throws on malformed JSON and also on an empty stream, so a file that cannot be
    // opened fails the test rather than giving an empty table.
    const nlohmann::json blocks = nlohmann::json::parse(in);
    std::vector<Row> rows;
    for (const auto& block : blocks) {
        if (block.value("Type", "") != "LocalizationKeeper") continue;
        for (const auto& item : block["Items"])
            rows.push_back({item.value("Id", ""), item.value("Language", ""), item.value("Text", ""),
                            item.value("DebugDescription", "")});
    }
    return rows;
}

// "{0}", "{1:0.##}": what Format fills, in order.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    // "{0} of {1:0.##}" gives "{0}" and "{1:0.##}", format included. A brace that is never closed
    // ends the scan, with the placeholders found so far returned.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        found.push_back(text.substr(open, close - open + 1));
    }
    return found;
}

// Rows that are no player's text: the code of the language a new profile starts in.
const std::set<std::string> englishOnly = {"StartingLanguageCode"};

class Translations : public ::testing::Test {
protected:
    // Runs before each test, so every test reads the table afresh. Language names are set aside
    // first, which keeps them out of the comparison between English and French. Where an id occurs
    // twice in one language, the later row wins.
    void SetUp() override {
        for (const Row& row : LocalizationRows()) {
            if (row.tag == "Languages") {
                languages.push_back(row);
                continue;
            }
            if (row.language == "en") english[row.id] = row.text;
            if (row.language == "fr") french[row.id] = row.text;
        }
    }
    std::map<std::string, std::string> english, french;
    std::vector<Row> languages;
};

TEST_F(Translations, EveryEnglishTextHasItsFrenchText) {
    ASSERT_FALSE(english.empty());
    std::vector<std::string> missing;
    for (const auto& [id, text] : english) {
        if (englishOnly.contains(id)) continue;
        const auto it = french.find(id);
        // A blank French text counts as missing only when the English one has words; a text that
        // is blank in both languages is accepted.
        if (it == french.end() || (it->second.empty() && !text.empty())) missing.push_back(id);
    }
    EXPECT_TRUE(missing.empty()) << "no French text (add it to scripts/kingdom_texts_fr.py) for "
                                 << ::testing::PrintToString(missing);
    for (const auto& [id, text] : french)
        EXPECT_TRUE(english.contains(id)) << id << " has a French text but no English one";
}

TEST_F(Translations, FrenchTextsKeepThePlaceholdersOfTheEnglishOnes) {
    for (const auto& [id, text] : french) {
        const auto it = english.find(id);
        // A French text without an English one is already reported by the test above, and there is
        // nothing to compare it with here.
        if (it == english.end()) continue;
        // The lists are compared in order, so a translation that turns "{0} {1}" into "{1} {0}"
        // fails as well as one that drops a placeholder.
        EXPECT_EQ(Placeholders(text), Placeholders(it->second)) << id << ": \"" << text << "\"";
    }
}

// An id the code names itself, as Localize("..."), is read from the table: one
// missing there shows the player the bare id, in either language.
TEST_F(Translations, EveryTextIdTheCodeNamesIsInBothLanguages) {
    // Matches a literal directly inside the call; an id held in a variable or put together at run
    // time is not seen. The raw string needs its "re" delimiter because the pattern itself
    // contains a parenthesis followed by a quote, which would end a plain one.
    const std::regex named(R"re(Localize\("([^"]+)"\))re");
    std::map<std::string, std::string> namedAt;
    for (const char* folder : {"framework", "economy", "combat", "ui", "screens", "tutorial", "services", "game"}) {
        // The iterator throws when a folder does not exist, so a renamed folder fails the test
        // instead of being skipped.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRAMBLEHOLT_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path());
            // The extra parentheses around the first iterator keep the line from being read as a
            // function declaration.
            const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // emplace keeps the first entry for an id, so a failure names one of the files that
            // use it, not each of them.
            for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it)
                namedAt.emplace((*it)[1], fs::relative(entry.path(), BRAMBLEHOLT_SOURCE_DIR).string());
        }
    }
    // Without this, a pattern that no longer matches any call would let the test pass with nothing
    // checked.
    ASSERT_FALSE(namedAt.empty());
    for (const auto& [id, file] : namedAt) {
        EXPECT_TRUE(english.contains(id)) << file << " names \"" << id << "\", which has no English text";
        EXPECT_TRUE(french.contains(id)) << file << " names \"" << id << "\", which has no French text";
    }
}

TEST_F(Translations, BothLanguagesArePickableEachUnderItsOwnName) {
    std::map<std::string, std::string> names;
    for (const Row& row : languages) names[row.language] = row.text;
    // The whole map is compared, so a further language fails here as surely as a missing or
    // misnamed one.
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"en", "English"}, {"fr", "Français"}}));
}

}  // namespace
