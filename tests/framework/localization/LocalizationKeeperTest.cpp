/*
 * Drives the localization keeper through its singleton, covering row lookup by id and language,
 * the binding of the current language to an outside holder, language selection, placeholder
 * formatting and shortened numbers. The fixture resets the singleton, listens to the log and adds
 * a small set of English and German rows before each test, so row order and the initially empty
 * language are part of what is tested. The formatting tests call static functions and need no
 * rows. The number tests reset the keeper themselves, because it remembers the last number it
 * formatted.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/NumberFormatter.h"
#include "framework/signals/LocalizationSignals.h"

namespace {

enum class Rank { Squire, Knight };
// Supplies the names that formatting prints, so Rank::Knight comes out as "Knight" and not as a
// number.
void DescribeEnum(engine::reflect::EnumBuilder<Rank>& e) { e.Value("Squire", Rank::Squire).Value("Knight", Rank::Knight); }

// A described argument that is no serialisable object: its own text is its type name.
struct Hero {
    std::string Name;
    float Power = 0;
    Rank Title = Rank::Squire;
    std::string GetNick() const { return "nick"; }
    void SetNick(std::string) {}

    // Nick is registered as a property and the other three as fields. The format test relies on
    // that difference: a placeholder naming Nick falls back to the argument's own text.
    static void Describe(engine::reflect::TypeBuilder<Hero>& type) {
        type.Field("Name", &Hero::Name)
            .Field("Power", &Hero::Power)
            .Field("Title", &Hero::Title)
            .Property("Nick", &Hero::GetNick, &Hero::SetNick);
    }
};

// Builds one row to hand to Add. The note goes to DebugDescription and stays empty unless given.
std::shared_ptr<Localization> Row(std::string id, std::string language, std::string text, std::string note = {}) {
    auto row = std::make_shared<Localization>();
    row->Id = std::move(id);
    row->Language = std::move(language);
    row->Text = std::move(text);
    row->DebugDescription = std::move(note);
    return row;
}

// Language holder that records each write, so a test can tell one write from several. A test
// declares it before the binding made from it, so it is destroyed after that binding.
class ProfileLanguage : public ICurrentLanguage {
public:
    std::string GetCurrentLanguage() const override { return language; }
    void SetCurrentLanguage(const std::string& value) override {
        language = value;
        writes.push_back(value);
    }
    std::string language;
    std::vector<std::string> writes;
};

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows and language left by an earlier test would change the lookups, so the singleton is
        // dropped before rows are added.
        LocalizationKeeper::ResetInstance();
        // The lambda captures this fixture, so TearDown must remove the listener before the
        // fixture is destroyed.
        listener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            // Every level except Info counts as a warning here, errors included.
            if (level != engine::LogLevel::Info) warnings.push_back(line);
        });
        Keeper().Add(Row("greet", "en", "Hello {0}"));
        // Two German rows share this id on purpose: lookup must return the one added first, "Hallo
        // {0}".
        Keeper().Add(Row("greet", "de", "Hallo {0}"));
        Keeper().Add(Row("greet", "de", "second de row"));
        Keeper().Add(Row("only_en", "en", "English only"));
        // The text of this row, "de", is the starting language; its Language column only says
        // where the row is filed.
        Keeper().Add(Row("StartingLanguageCode", "en", "de"));
        Keeper().Add(Row("lang_en", "en", "English", "lang"));
        Keeper().Add(Row("lang_de", "de", "Deutsch", "lang"));
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        LocalizationKeeper::ResetInstance();
    }
    // Asks for the instance on each call because a test may reset the keeper halfway; a stored
    // reference would still refer to the old one.
    static LocalizationKeeper& Keeper() { return LocalizationKeeper::Instance(); }

    std::vector<std::string> warnings;
    int listener = 0;
};

using LocalizationLocalize = LocalizationFixture;
using LocalizationLanguage = LocalizationFixture;

TEST_F(LocalizationLocalize, TakesTheFirstRowOfTheCurrentLanguageAndShowsTheIdOtherwise) {
    Keeper().SetCurrentLanguage("de");
    EXPECT_EQ(Keeper().Localize("greet", {"Ada"}), "Hallo Ada");
    // No fallback to English for an id without a row in the current language.
    EXPECT_EQ(Keeper().Localize("only_en"), "only_en");
    // With no row found the id is returned as it stands and the argument is not used.
    EXPECT_EQ(Keeper().Localize("no_such_id", {1}), "no_such_id");
    // The language must match exactly.
    Keeper().SetCurrentLanguage("DE");
    // "DE" finds neither German row, so the bare id appears without "Ada".
    EXPECT_EQ(Keeper().Localize("greet", {"Ada"}), "greet");
    // Missing rows are an ordinary result and must not be reported in the log.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LocalizationLocalize, AnEmptyLanguageBecomesEnglishEvenForAnEmptyId) {
    ProfileLanguage profile;
    auto binding = Keeper().BindCurrentLanguage(profile);

    // The result is empty, yet the call still has the side effect of storing the default language
    // through the binding.
    EXPECT_EQ(Keeper().Localize(""), "");
    EXPECT_EQ(profile.writes, std::vector<std::string>{"en"});
    EXPECT_EQ(Keeper().Localize("greet", {"Bo"}), "Hello Bo");
    // The second lookup found "en" already set, so the holder was not written again.
    EXPECT_EQ(profile.writes.size(), 1u);
}

TEST_F(LocalizationLocalize, DescriptionLogicIsAlwaysEnglishAndLeavesTheLanguageAlone) {
    EXPECT_EQ(Keeper().LocalizeDesrLogic("greet", {"Cy"}), "Hello Cy");
    EXPECT_EQ(Keeper().LocalizeDesrLogic(""), "");
    // This id has only a German row, so the English lookup falls back to the id.
    EXPECT_EQ(Keeper().LocalizeDesrLogic("lang_de"), "lang_de");
    // Still empty: unlike Localize, this lookup does not write the default language.
    EXPECT_EQ(Keeper().GetCurrentLanguage(), "");
}

TEST_F(LocalizationLocalize, RowsReadFromKeeperJsonAreLocalized) {
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(
        R"({"Type":"LocalizationKeeper","Items":{"cost_loc":{"Items":[)"
        R"({"Id":"cost_loc","DebugDescription":"shop","Language":"en","Text":"Cost: {0} gold"}]}}})"));
    // No language has been set, so this call first switches to English and then finds the loaded
    // row. The integer argument is printed as "5".
    EXPECT_EQ(Keeper().Localize("cost_loc", {5}), "Cost: 5 gold");
    EXPECT_EQ(Keeper().GetById("cost_loc")->DebugDescription, "shop");
}

TEST_F(LocalizationLanguage, BindingMovesTheLanguageToTheHolderForAsLongAsItLives) {
    // Stored in the keeper itself; it must come back once the binding ends.
    Keeper().SetCurrentLanguage("fr");
    ProfileLanguage profile;
    profile.language = "de";
    {
        // While this binding lives, reads and writes both go to the profile: the keeper reports
        // "de" and the write of "en" lands in profile.language. Leaving the block ends it.
        auto binding = Keeper().BindCurrentLanguage(profile);
        EXPECT_EQ(Keeper().GetCurrentLanguage(), "de");
        Keeper().SetCurrentLanguage("en");
        EXPECT_EQ(profile.language, "en");
    }
    // The write made during the binding did not touch the keeper's own language.
    EXPECT_EQ(Keeper().GetCurrentLanguage(), "fr");

    // A binding may outlive the keeper.
    auto binding = Keeper().BindCurrentLanguage(profile);
    // The binding above is still alive here and is destroyed only at the end of the test, so its
    // destructor runs after the keeper it was made from has been reset.
    LocalizationKeeper::ResetInstance();
    EXPECT_EQ(Keeper().GetCurrentLanguage(), "");
}

TEST_F(LocalizationLanguage, StartingAndSelectableLanguagesComeFromTheRows) {
    EXPECT_EQ(Keeper().GetStartingLanguage(), "de");
    // Selectable languages are gathered across languages, not just the current one, and keep the
    // order in which SetUp added the rows.
    auto languages = Keeper().GetSelectableLanguages("lang");
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0]->Text, "English");
    EXPECT_EQ(languages[1]->Text, "Deutsch");

    // The starting language is read from the rows, so without rows it is empty.
    Keeper().Clear();
    EXPECT_EQ(Keeper().GetStartingLanguage(), "");
}

TEST_F(LocalizationLanguage, SelectingByTextSetsThatRowsLanguageAndFiresTheChange) {
    engine::di::SignalBus bus;
    bus.DeclareSignal<LocalizationSignals::LanguageChanged>();
    int changes = 0;
    // The lambda holds a reference to changes, so the counter is declared before the subscription
    // and outlives it.
    auto subscription = bus.Subscribe<LocalizationSignals::LanguageChanged>([&] { ++changes; });
    // Setting the language directly does not involve the bus, so the count is still zero before
    // the selection below.
    Keeper().SetCurrentLanguage("en");

    // "Deutsch" is the text of the row lang_de, whose Language is "de"; that code becomes current
    // and one signal is fired.
    EXPECT_TRUE(Keeper().SelectLanguageByText("Deutsch", bus));
    EXPECT_EQ(Keeper().GetCurrentLanguage(), "de");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(warnings.empty());

    // An unknown text returns false, keeps "de", fires nothing and logs a single warning that
    // quotes the text.
    EXPECT_FALSE(Keeper().SelectLanguageByText("Klingon", bus));
    EXPECT_EQ(Keeper().GetCurrentLanguage(), "de");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Klingon"), std::string::npos);
}

// One format string with its arguments and the exact result. The argument type lets numbers,
// booleans, texts, null and described objects stand in the same list.
struct FormatCase {
    const char* text;
    std::vector<LocalizationArg> args;
    const char* expected;
};

// Each "{" starts a piece that takes the next argument. In "{0}tail}lost{1" the first piece gives
// "v" and "tail", and the second gives "w". When an argument is missing, the error text replaces
// the rest of its piece too, which is why the "c" in "a{0}b{1}c" does not appear.
TEST(LocalizationFormat, FillsPlaceholdersByPosition) {
    const std::vector<FormatCase> cases = {
        {"Cost: {0} gold", {5}, "Cost: 5 gold"},
        {"no braces", {}, "no braces"},
        {"no braces } here", {1, 2}, "no braces } here"},
        // The number inside the braces is not an index.
        {"{7}-{7}", {"a", "b"}, "a-b"},
        {"a{0}b{1}c", {"x"}, "axbERR_OBJ_NOT_FOUND"},
        {"{0}", {nullptr}, "ERR_OBJ_NOT_FOUND"},
        {"{}", {}, "ERR_OBJ_NOT_FOUND"},
        // Text after a second "}" in one piece is dropped; an unclosed brace keeps its argument.
        {"{0}tail}lost{1", {"v", "w"}, "vtailw"},
        {"{0} {1} {2} {3}", {0.1f, true, 2.5, int64_t{-7}}, "0.1 True 2.5 -7"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(LocalizationKeeper::Format(c.text, c.args), c.expected) << c.text;
}

TEST(LocalizationFormat, NamesFieldsOfObjectArguments) {
    // Used both by value and by address below; either way "{0.Name}" must reach "Rowan".
    Hero hero{"Rowan", 2.5f, Rank::Knight};
    Localization row;
    row.Id = "row_id";
    // With a field name, the part before the dot picks the argument: "{1.Name}" takes the hero
    // although it is the first placeholder. A part that is not a number, as in "abc", picks
    // argument 0, while -1 and 3 lie outside the list and give the error text. An argument without
    // the field, such as 42, prints as itself, and an empty field prints nothing.
    const std::vector<FormatCase> cases = {
        // The field's argument comes from before the ".", the next placeholder's from its position.
        {"{1.Name} and {0}", {"x", hero}, "Rowan and Hero"},
        {"{0.Power}/{0.Title}", {hero}, "2.5/Knight"},
        {"{0.Title}", {hero}, "Knight"},
        {"{abc.Name}", {hero}, "Rowan"},
        {"{-1.Name}", {hero}, "ERR_OBJ_NOT_FOUND"},
        {"{3.Name}", {hero}, "ERR_OBJ_NOT_FOUND"},
        // No such field, or a property rather than a field: the argument's own text.
        {"{0.Missing}", {hero}, "Hero"},
        {"{0.Nick}", {hero}, "Hero"},
        {"{0.Name}", {42}, "42"},
        {"{0.Id}", {row}, "row_id"},
        {"{0.DebugDescription}!", {row}, "!"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(LocalizationKeeper::Format(c.text, c.args), c.expected) << c.text;

    // A serialisable row shows its JSON text.
    EXPECT_EQ(LocalizationKeeper::Format("{0}", {row}), row.ToString());
    // A null pointer to a described object is treated like a missing argument.
    EXPECT_EQ(LocalizationKeeper::Format("{0}", {std::shared_ptr<Hero>()}), "ERR_OBJ_NOT_FOUND");
    EXPECT_EQ(LocalizationKeeper::Format("{0.Name}", {&hero}), "Rowan");
}

TEST(LocalizationNumbers, ScalesWithSuffixesAndKeepsThreeDecimals) {
    // The first case must meet a keeper that has formatted nothing, to prove that zero is not
    // mistaken for a remembered value.
    LocalizationKeeper::ResetInstance();
    LocalizationKeeper& keeper = LocalizationKeeper::Instance();
    // Scaling is chosen before rounding: 1234567 becomes 1.234567 and then "1.235M", while
    // 999.9996 is below the first threshold and so rounds to "1000" without a suffix. Negative
    // numbers are not scaled. Neighbours such as 1000000 and 1000000000 both scale to 1 and must
    // still get different suffixes.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.0f, "0"},  // first call: nothing is remembered yet
        {1500.0f, "1.5K"},
        {1234567.0f, "1.235M"},
        {2000000000.0f, "2MM"},
        {999.9996f, "1000"},
        {999.0f, "999"},
        {1000.0f, "1K"},
        {-5000.0f, "-5000"},
        {999999.0f, "999.999K"},
        {1000000.0f, "1M"},
        {1000000000.0f, "1MM"},
        {12345678901.0f, "12.346MM"},
        {0.0004f, "0"},
        {1.0005f, "1"},       // the float lies just below the half
        {1.0625f, "1.063"},   // an exact half rounds away from zero
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(keeper.LocalizeNumber(count), expected) << count;
    LocalizationKeeper::ResetInstance();
}

TEST(LocalizationNumbers, RepeatsTheRememberedTextOnlyForTheSameScaledValueAndSuffix) {
    LocalizationKeeper::ResetInstance();
    LocalizationKeeper& keeper = LocalizationKeeper::Instance();
    // These checks compare shared pointers, so equality means the very same string object was
    // handed out again.
    auto first = keeper.LocalizeNumberShared(1500);
    EXPECT_EQ(keeper.LocalizeNumberShared(1500), first);
    EXPECT_EQ(keeper.LocalizeNumberShared(2500), keeper.LocalizeNumberShared(2500));
    auto again = keeper.LocalizeNumberShared(1500);
    // Only the latest number is remembered, so 2500 displaced 1500 and the text is built anew.
    // Because first still holds the old string, its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(again, first);
    EXPECT_EQ(*again, "1.5K");

    // 1 and 1000 scale to the same float; only the suffix tells them apart.
    ASSERT_EQ(1000.0f * 0.001f, 1.0f);
    EXPECT_EQ(keeper.LocalizeNumber(1), "1");
    // If the scaled value alone were compared, this call would return the "1" remembered just
    // before.
    EXPECT_EQ(keeper.LocalizeNumber(1000), "1K");
    LocalizationKeeper::ResetInstance();
}

TEST(LocalizationNumbers, SimpleFormatAddsPrefixAndPostfix) {
    EXPECT_EQ(LocalizationKeeper::simpleFormatNumber(1.23456f, "+", " gold"), "+1.235 gold");
    // The value rounds to zero, and the sign must vanish with it: "0", not "-0".
    EXPECT_EQ(LocalizationKeeper::simpleFormatNumber(-0.0001f), "0");
    EXPECT_EQ(NumberFormatter::simpleFormatNumber(12.5, "x"), "x12.5");
}

TEST(LocalizationNumbers, BufferCopiesStopAtTheBuffersEnd) {
    std::array<char, 4> buffer{'.', '.', '.', '.'};
    // From position 1 only three of the six characters fit. The returned position 4 is the
    // buffer's end.
    EXPECT_EQ(NumberFormatter::copyString(buffer, 1, "abcdef"), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), ".abc");
    // A position at the end or below zero writes nothing and comes back unchanged, so calls can be
    // chained without checking each one.
    EXPECT_EQ(NumberFormatter::appendChar(buffer, 4, 'z'), 4);
    EXPECT_EQ(NumberFormatter::appendChar(buffer, -1, 'z'), -1);
    EXPECT_EQ(NumberFormatter::appendChar(buffer, 0, 'z'), 1);
    // Only the write at position 0 shows; the two rejected ones left the other characters as they
    // were. The buffer has no terminator, so the text is built from its range.
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "zabc");
}

}  // namespace
