/*
 * Checks the JSON serializer by writing small described objects to text, reading text back, and
 * comparing exact strings, values and error paths. Most writes go through ToText, which marks the
 * test as failed when a write fails, so the expectations can work on the text itself. FullProfile
 * builds a well-filled object and ExpectSameProfile compares two of them; the round-trip test uses
 * both, and the bad-input test uses FullProfile as a target that must not change. The date-time
 * test installs a converter through a static call and has to put the default back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonValue.h"
#include "tests/engine/json/JsonTestTypes.h"

namespace {

using namespace engine::json;
using engine::DateTime;
using engine::DateTimeKind;
using jsontest::Device;
using jsontest::InventoryRow;
using jsontest::KeeperRow;
using jsontest::Mode;
using jsontest::Profile;
using jsontest::Purchase;
using jsontest::Resource;

// Uses EXPECT and not ASSERT because gtest's fatal assertions return without a value, which a
// function returning a string can't do. After a failed write the caller goes on with whatever text
// holds, and the message is in the log.
std::string ToText(const auto& value, JsonWriteOptions options = {}) {
    std::string text;
    JsonResult r = JsonSerializer::Write(value, text, options);
    EXPECT_TRUE(r) << r.Message;
    return text;
}

// A profile in which every member differs from its type default.
Profile FullProfile() {
    Profile p;
    // The largest uint64, 18446744073709551615, has no exact double, so a number path that went
    // through double would change it and the round trip would show that.
    p.Version = std::numeric_limits<uint64_t>::max();
    p.AudioActive = true;
    // The literal is split because a hex escape takes in every hex digit that follows; without the
    // break the "a" of "ais" would become part of \xA7.
    p.CurrentLanguage = "Fran\xC3\xA7" "ais";
    p.TechsToLeaderboard = -7;
    p.ShutdownTimeStamp = std::numeric_limits<int64_t>::min();
    p.Ratio = 0.1;
    p.DeviceType = Device::Desktop;
    p.Condition = Mode::Greater;
    // One tick is a ten-millionth of a second, so this time ends in .2500001. A text form that
    // stopped at milliseconds would lose the last digit.
    p.Created = DateTime(DateTime::FromParts(2026, 12, 18, 3, 6, 3, 250)->Ticks() + 1);
    // An empty string and one with quotes check that empty elements keep their place and that
    // quotes are escaped.
    p.CompletedQuests = {"q1", "", "q\"3\""};
    p.LastPurchase = Purchase{0.99f, "pack", 3};
    // The second purchase is wholly default. Leaving out defaults applies to members, so the
    // element itself must still come back as the second entry.
    p.Purchases = {Purchase{12.0f, "a", 1}, Purchase{}};
    // The zero under "mill" must be written even when defaults are left out, or the key would
    // vanish with it.
    p.BoughtBuildings = {{"farm", 2}, {"mill", 0}};
    // The keys are out of alphabetical order on purpose: Slots is a vector of pairs, so sorted
    // keys would make the comparison fail.
    p.Slots = {{"slot2", "ring"}, {"slot1", ""}};
    // Featured is declared as a KeeperRow pointer but holds a Resource, so the text has to carry
    // the class for the read to rebuild it.
    auto featured = std::make_unique<Resource>();
    featured->Id = "gold";
    // The constructor gives Note a text, so null here shows whether a left-out null comes back as
    // null or as the constructor's value.
    featured->Note.reset();
    p.Featured = std::move(featured);
    auto row = std::make_unique<InventoryRow>();
    row->Id = "wood";
    row->Count = {0.1f};
    row->SetActive(false);
    p.Rows.push_back(std::move(row));
    // A null entry must hold its index in the list and come back as null, not be skipped.
    p.Rows.push_back(nullptr);
    p.Shared = std::make_shared<Purchase>(Purchase{2.5f, "shared", 1});
    p.SessionId = *engine::Guid::Parse("0123456789abcdef0123456789ABCDEF");
    return p;
}

// Compares member by member so that a failure names the member. The pointers are first checked for
// both being null or both set, and ASSERT leaves this function before a null could be
// dereferenced; the calling test still goes on. KeeperRow has no operator==, so the objects behind
// Featured and Rows are compared through their JSON text.
void ExpectSameProfile(const Profile& a, const Profile& b) {
    EXPECT_EQ(a.Version, b.Version);
    EXPECT_EQ(a.AudioActive, b.AudioActive);
    EXPECT_EQ(a.CurrentLanguage, b.CurrentLanguage);
    EXPECT_EQ(a.TechsToLeaderboard, b.TechsToLeaderboard);
    EXPECT_EQ(a.ShutdownTimeStamp, b.ShutdownTimeStamp);
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.DeviceType, b.DeviceType);
    EXPECT_EQ(a.Condition, b.Condition);
    EXPECT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.CompletedQuests, b.CompletedQuests);
    EXPECT_EQ(a.LastPurchase, b.LastPurchase);
    EXPECT_EQ(a.Purchases, b.Purchases);
    EXPECT_EQ(a.BoughtBuildings, b.BoughtBuildings);
    EXPECT_EQ(a.Slots, b.Slots);
    ASSERT_EQ(a.Featured == nullptr, b.Featured == nullptr);
    if (a.Featured) {
        EXPECT_EQ(ToText(*a.Featured), ToText(*b.Featured));
    }
    ASSERT_EQ(a.Shared == nullptr, b.Shared == nullptr);
    if (a.Shared) {
        EXPECT_EQ(*a.Shared, *b.Shared);
    }
    EXPECT_EQ(a.SessionId, b.SessionId);
    ASSERT_EQ(a.Rows.size(), b.Rows.size());
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        ASSERT_EQ(a.Rows[i] == nullptr, b.Rows[i] == nullptr) << i;
        if (a.Rows[i]) {
            EXPECT_EQ(ToText(*a.Rows[i]), ToText(*b.Rows[i])) << i;
        }
    }
}

// The writer and the reader must agree here: the writer drops a member at its type default, and
// the reader gives a member missing from the text that same default. The second half feeds the
// full text to a new object, where no member has to be filled in.
TEST(JsonRoundTrip, WriteWithoutDefaultsThenReadWithTypeDefaultsKeepsEveryValue) {
    Profile original = FullProfile();
    std::string text = ToText(original, {.OmitDefaults = true});

    // A target whose current values all differ, so nothing survives by accident.
    Profile back = FullProfile();
    back.Version = 1;
    back.Rows.clear();
    back.Slots = {{"x", "y"}};
    // Populate would not do here, as it keeps the target's value for a member the text leaves out.
    JsonResult r = JsonSerializer::ReadWithTypeDefaults(text, back);
    ASSERT_TRUE(r) << r.Message;
    ExpectSameProfile(original, back);

    // The same through the all-members form.
    Profile again;
    ASSERT_TRUE(JsonSerializer::ReadWithTypeDefaults(ToText(original), again));
    ExpectSameProfile(original, again);
}

TEST(JsonRoundTrip, TypeDefaultsComeBackAsDefaultsNotConstructorValues) {
    // Active is true from the constructor; false is its type default.
    InventoryRow row;
    row.Id = "gold";
    row.SetActive(false);
    // The constructor sets MaxCount to 100, so the zero has to be in the text and must replace
    // that value.
    row.MaxCount = {0};
    std::string text = ToText(row, {.OmitDefaults = true});
    // Active is false and BoostEnd is unset, so both are left out. Count and MaxCount are zero too
    // but still appear.
    EXPECT_EQ(text, R"({"Id":"gold","Count":0.0,"MaxCount":0.0})");  // converter values are always written

    InventoryRow back;
    ASSERT_TRUE(JsonSerializer::ReadWithTypeDefaults(text, back));
    EXPECT_FALSE(back.GetActive());

    row.SetActive(true);
    // True is what the constructor sets, yet it is not the type default. If it were left out,
    // ReadWithTypeDefaults would turn it into false.
    EXPECT_NE(ToText(row, {.OmitDefaults = true}).find(R"("Active":true)"), std::string::npos);
}

TEST(JsonWrite, DeclarationOrderBasesFirstAndTheOmitRules) {
    Resource r;
    r.Id = "wood";
    r.Tag = "";
    r.IsRaw = false;
    r.CountAtStart = 12;
    r.SortOrder = 0;
    r.Condition = Mode::If;
    r.Note.reset();
    // Id comes first because Resource describes its base before its own members. Condition is
    // written as 0 because Mode is not described as written by name, unlike Device below.
    EXPECT_EQ(ToText(r), R"({"Id":"wood","Tag":"","IsRaw":false,"CountAtStart":12.0,"SortOrder":0,"Condition":0,"Note":null})");
    // Empty texts are not defaults; false, 0, the zero enum and null are.
    EXPECT_EQ(ToText(r, {.OmitDefaults = true}), R"({"Id":"wood","Tag":"","CountAtStart":12.0})");

    Profile p;
    std::string all = ToText(p);
    EXPECT_NE(all.find(R"("Created":"0001-01-01T00:00:00")"), std::string::npos);
    EXPECT_NE(all.find(R"("DeviceType":"Unknown")"), std::string::npos);  // an enum written by name
    EXPECT_NE(all.find(R"("SessionId":"00000000-0000-0000-0000-000000000000")"), std::string::npos);
    // Empty collections and empty texts stay in the output, while the unset optional, the null
    // pointers, the zero numbers, the default date and the zero id are left out.
    EXPECT_EQ(ToText(p, {.OmitDefaults = true}),
              R"({"CurrentLanguage":"","CompletedQuests":[],"Purchases":[],"BoughtBuildings":{},"Slots":{},"Rows":[]})");
}

TEST(JsonWrite, FloatTextIsShortestRoundTripWithPointZero) {
    struct Case {
        float Value;
        const char* Text;
    };
    // A text without point or exponent gets ".0", so 12 becomes "12.0", while "1e-07" stays as it
    // is. 0.1f has to give "0.1", not the longer digits it would show after widening to double.
    // 3.4028235e38f is the largest finite float.
    const Case cases[] = {{12.0f, "12.0"}, {0.1f, "0.1"}, {-2.5f, "-2.5"}, {0.0f, "0.0"},
                          {1234567.0f, "1234567.0"}, {3.4028235e38f, "3.4028235e+38"}, {1e-7f, "1e-07"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToJsonText(c.Value), c.Text);
        Purchase p;
        p.BundleCost = c.Value;
        std::string text = ToText(p);
        EXPECT_NE(text.find(std::string("\"BundleCost\":") + c.Text), std::string::npos) << text;
        Purchase back;
        ASSERT_TRUE(JsonSerializer::Populate(text, back)) << text;
        // Exact equality is right here: the shortest round-trip text must read back as the very
        // same float.
        EXPECT_EQ(back.BundleCost, c.Value);
    }
    EXPECT_EQ(DoubleToJsonText(0.1), "0.1");
    // JSON has no form for NaN, so the function gives no text at all.
    EXPECT_EQ(FloatToJsonText(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
}

TEST(JsonWrite, RefusesNonFiniteNumbersAndReplacesInvalidUtf8) {
    Profile p;
    // The bad value sits in the second element, so the reported path has to carry the right index
    // and not just the member name.
    p.Purchases.resize(2);
    p.Purchases[1].BundleCost = std::numeric_limits<float>::infinity();
    std::string out = "untouched";
    JsonResult r = JsonSerializer::Write(p, out);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Path, "Purchases[1].BundleCost");
    EXPECT_NE(r.Message.find("infinities"), std::string::npos);
    // A failed write must leave the caller's string as it was, with no partial text in it.
    EXPECT_EQ(out, "untouched");

    Resource bad;
    // The byte FF can't occur in UTF-8. Unlike an infinity, it doesn't fail the write: three
    // replacement bytes take its place and the letters around it stay.
    bad.Id = "a\xFF" "b";
    std::string text = ToText(bad);
    EXPECT_NE(text.find("a\xEF\xBF\xBD" "b"), std::string::npos);  // U+FFFD
}

TEST(JsonRead, PopulateKeepsMissingMembersTypeDefaultsResetThem) {
    // "Unknown" matches no member and has nested content, so the reader must pass over the whole
    // value and still read the Note after it.
    const std::string text = R"({"Id":"iron","SortOrder":3,"Unknown":{"deep":[1,2]},"Note":null})";
    Resource populated;
    ASSERT_TRUE(JsonSerializer::Populate(text, populated));
    EXPECT_EQ(populated.Id, "iron");
    EXPECT_EQ(populated.SortOrder, 3);
    EXPECT_EQ(populated.Tag, "Raw");           // kept
    EXPECT_TRUE(populated.IsRaw);              // kept
    EXPECT_EQ(populated.CountAtStart, 5.0f);   // kept
    EXPECT_FALSE(populated.Note.has_value());  // explicit null

    Resource reset;
    ASSERT_TRUE(JsonSerializer::ReadWithTypeDefaults(text, reset));
    EXPECT_EQ(reset.Id, "iron");
    EXPECT_EQ(reset.SortOrder, 3);
    // From here the members missing from the text end at empty, false and zero, although the
    // constructor set "Raw", true, 5 and Mode::Greater.
    EXPECT_EQ(reset.Tag, "");
    EXPECT_FALSE(reset.IsRaw);
    EXPECT_EQ(reset.CountAtStart, 0.0f);
    EXPECT_EQ(reset.Condition, Mode::If);

    // Collections present in the text replace the target's; nested objects are populated.
    Profile p;
    // The list loses "old" entirely, while LastPurchase keeps its cost and id and changes just the
    // quantity from 2 to 9.
    p.CompletedQuests = {"old"};
    p.LastPurchase = Purchase{1, "keep", 2};
    ASSERT_TRUE(JsonSerializer::Populate(R"({"CompletedQuests":["new"],"LastPurchase":{"Quantity":9}})", p));
    EXPECT_EQ(p.CompletedQuests, std::vector<std::string>{"new"});
    EXPECT_EQ(p.LastPurchase, (Purchase{1, "keep", 9}));
}

TEST(JsonRead, EnumsReadByNumberOrNameAndMapsKeepTextOrder) {
    Profile p;
    // Each enum is given in the form it is not written in: Device is written by name but read here
    // from 2, and Mode is written by number but read here from "IfNot".
    ASSERT_TRUE(JsonSerializer::Populate(
        R"({"DeviceType":2,"Condition":"IfNot","Slots":{"z":"1","a":"2","m":"3"},"BoughtBuildings":{"b":1,"a":2}})", p));
    EXPECT_EQ(p.DeviceType, Device::Desktop);
    EXPECT_EQ(p.Condition, Mode::IfNot);
    // Order is checked on Slots alone, because BoughtBuildings is a std::map and sorts its keys.
    ASSERT_EQ(p.Slots.size(), 3u);
    EXPECT_EQ(p.Slots[0].first, "z");
    EXPECT_EQ(p.Slots[2].first, "m");
    EXPECT_NE(ToText(p).find(R"("Slots":{"z":"1","a":"2","m":"3"})"), std::string::npos);
}

// Runs each bad text against a filled profile with the default options. Faults of the text as a
// whole have an empty path; others name the member, with dots between levels and an index in
// brackets, as in "Purchases[1].Quantity".
TEST(JsonRead, BadTextFailsWithMessageAndPathAndLeavesTargetUntouched) {
    struct Case {
        const char* Text;
        const char* Path;     // expected offending member
        const char* Message;  // a piece of the message
    };
    // The range cases lie past the member's type: 300 is over the 255 of a uint8, 1e40 is over the
    // float maximum of about 3.4e38, and -1 is below an unsigned zero. A quoted "12" is refused
    // too, so texts are not turned into whole numbers.
    const Case cases[] = {
        {R"({"Version":1,"TechsToLeaderboard":)", "", "parse error"},
        {R"({"Version":1} trailing)", "", "parse error"},
        {"", "", "parse error"},
        {"null", "", "expected an object, found null"},
        {"[]", "", "expected an object, found a list"},
        {R"({"Purchases":[{"Quantity":1},{"Quantity":300}]})", "Purchases[1].Quantity", "out of range for uint8"},
        {R"({"Purchases":[{"BundleCost":1e40}]})", "Purchases[0].BundleCost", "out of range for float"},
        {R"({"TechsToLeaderboard":12.5})", "TechsToLeaderboard", "not a whole number"},
        {R"({"TechsToLeaderboard":"12"})", "TechsToLeaderboard", "expected a whole number"},
        {R"({"TechsToLeaderboard":null})", "TechsToLeaderboard", "null"},
        {R"({"Version":-1})", "Version", "out of range for uint64"},
        {R"({"AudioActive":"true"})", "AudioActive", "expected a bool"},
        {R"({"DeviceType":"Phone"})", "DeviceType", "not a value of Device"},
        {R"({"Created":"yesterday"})", "Created", "not a date"},
        {R"({"CompletedQuests":"q1"})", "CompletedQuests", "expected a list"},
        {R"({"BoughtBuildings":{"farm":"two"}})", "BoughtBuildings.farm", "expected a whole number"},
        {R"({"Rows":[{"$type":"NoSuchRow"}]})", "Rows[0]", "not a class registered for KeeperRow"},
        {R"({"Featured":{"$type":"Resource","SortOrder":true}})", "Featured.SortOrder", "expected a whole number"},
        {R"({"SessionId":"not-a-guid"})", "SessionId", "not a GUID"},
    };
    for (const Case& c : cases) {
        // A new target for each case keeps a change made by one bad text from affecting the next.
        Profile target = FullProfile();
        std::string before = ToText(target);
        JsonResult r = JsonSerializer::Populate(c.Text, target);
        EXPECT_FALSE(r) << c.Text;
        EXPECT_EQ(r.Path, c.Path) << c.Text;
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << c.Text << " -> " << r.Message;
        if (*c.Path) {
            // Searching backwards from position 0 can match just at the start, so this checks that
            // the message begins with the path.
            EXPECT_EQ(r.Message.rfind(c.Path, 0), 0u) << r.Message;
        }
        EXPECT_EQ(ToText(target), before) << c.Text;
    }

    // A described copyable row the same way, and the type-default read too.
    Resource row;
    row.Id = "keep";
    // 1e10 is above the int32 maximum of 2147483647. Id stands before it in the text, so a reader
    // that wrote straight into the row would already have changed Id; SortOrder keeps the
    // constructor's 7.
    EXPECT_FALSE(JsonSerializer::ReadWithTypeDefaults(R"({"Id":"new","SortOrder":1e10})", row));
    EXPECT_EQ(row.Id, "keep");
    EXPECT_EQ(row.SortOrder, 7);
}

TEST(JsonRead, WithoutAllOrNothingAFailedReadStopsAtTheFault) {
    Profile p;
    JsonReadOptions direct;
    direct.AllOrNothing = false;
    // Version is valid and comes first; the number 1 is not a bool, so the read fails at
    // AudioActive. With AllOrNothing on, the 5 would not have reached the target.
    EXPECT_FALSE(JsonSerializer::Populate(R"({"Version":5,"AudioActive":1})", p, direct));
    EXPECT_EQ(p.Version, 5u);  // applied before the fault
}

// Both rows have the same Id, so the class name in the text is what tells them apart. The casts
// below start from KeeperRow pointers and give null if the wrong class was built.
TEST(JsonRead, PolymorphicRowsComeBackAsTheirOwnClasses) {
    Profile p;
    auto resource = std::make_unique<Resource>();
    resource->Id = "stone";
    resource->SortOrder = 11;
    p.Rows.push_back(std::move(resource));
    auto item = std::make_unique<InventoryRow>();
    item->Id = "stone";
    item->Count = {4.5f};
    p.Rows.push_back(std::move(item));
    std::string text = ToText(p, {.OmitDefaults = true});
    EXPECT_NE(text.find(R"({"$type":"Resource","Id":"stone")"), std::string::npos) << text;

    Profile back;
    ASSERT_TRUE(JsonSerializer::ReadWithTypeDefaults(text, back));
    ASSERT_EQ(back.Rows.size(), 2u);
    auto* r = dynamic_cast<Resource*>(back.Rows[0].get());
    auto* i = dynamic_cast<InventoryRow*>(back.Rows[1].get());
    ASSERT_TRUE(r && i);
    EXPECT_EQ(r->SortOrder, 11);
    EXPECT_EQ(i->Count.Stored, 4.5f);

    // Without "$type" the declared class is made.
    ASSERT_TRUE(JsonSerializer::Populate(R"({"Featured":{"Id":"plain"}})", back));
    // typeid on a dereferenced pointer to a class with virtual functions gives the class of the
    // object itself, so this proves a plain KeeperRow was made and not a derived row.
    EXPECT_EQ(typeid(*back.Featured), typeid(KeeperRow));
    EXPECT_EQ(back.Featured->Id, "plain");
}

TEST(JsonRead, ConvertersDecideForTheirOwnTypes) {
    InventoryRow row;
    // SafeNumber has its own converter, so a quoted number is accepted here although plain number
    // members refuse one. Null gives 0 and replaces the constructor's 100 without failing the
    // read.
    ASSERT_TRUE(JsonSerializer::Populate(R"({"Count":"12.5","MaxCount":null})", row));
    EXPECT_EQ(row.Count.Stored, 12.5f);
    EXPECT_EQ(row.MaxCount.Stored, 0.0f);
    EXPECT_NE(ToText(row).find(R"("Count":12.5,"MaxCount":0.0)"), std::string::npos);
}

TEST(JsonDateTime, IsoByDefaultAndTheGameCanRegisterItsOwnForm) {
    auto date = *DateTime::FromParts(2026, 12, 18, 3, 6, 3, 0, DateTimeKind::Utc);
    EXPECT_EQ(JsonSerializer::FormatIso8601(date), "2026-12-18T03:06:03Z");
    // 1,234,000 ticks are 0.1234 seconds, and the fraction is written without trailing zeros. The
    // "Z" is gone because this DateTime is built from ticks alone, without the Utc kind.
    EXPECT_EQ(JsonSerializer::FormatIso8601(DateTime(date.Ticks() + 1'234'000)), "2026-12-18T03:06:03.1234");
    EXPECT_EQ(JsonSerializer::ParseIso8601("2026-12-18T03:06:03.1234"), DateTime(date.Ticks() + 1'234'000));
    // The offset is taken off: 05:06:03 at two hours ahead is 03:06:03 in UTC, the same moment as
    // date.
    EXPECT_EQ(JsonSerializer::ParseIso8601("2026-12-18T05:06:03+02:00"), date);
    EXPECT_EQ(JsonSerializer::ParseIso8601("2026-02-30T00:00:00"), std::nullopt);

    // The pair ignores its real input: the writer gives "custom" for each date and the reader
    // gives tick 42 for that word. BoostEnd starts at 7, so a 42 at the end can have come only
    // through both functions.
    JsonSerializer::SetDateTimeConverter([](const DateTime&) { return std::string("custom"); },
                                         [](std::string_view t) -> std::optional<DateTime> {
                                             if (t == "custom") return DateTime(42);
                                             return std::nullopt;
                                         });
    InventoryRow row;
    row.BoostEnd = DateTime(7);
    std::string text = ToText(row);
    InventoryRow back;
    // The result is stored and checked later, because an ASSERT here could leave the test before
    // the next line removes the converter, and later tests would then run with it.
    bool read = static_cast<bool>(JsonSerializer::Populate(text, back));
    JsonSerializer::SetDateTimeConverter(nullptr, nullptr);
    EXPECT_NE(text.find(R"("BoostEnd":"custom")"), std::string::npos);
    EXPECT_TRUE(read);
    EXPECT_EQ(back.BoostEnd, DateTime(42));
}

TEST(JsonValue, ParseOrderedKeepsOrderAndRepeatedMembersLastWins) {
    OrderedJson json;
    ASSERT_TRUE(ParseOrdered(R"({"b":1,"a":2,"b":3})", json));
    // The ordered tree keeps both "b" entries, so the size is 3. Reading into an object applies
    // repeats in turn, and the last value stays.
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json.begin().key(), "b");
    Resource r;
    ASSERT_TRUE(JsonSerializer::Populate(R"({"SortOrder":1,"SortOrder":2})", r));
    EXPECT_EQ(r.SortOrder, 2);
    JsonResult bad = ParseOrdered("[1,", json);
    EXPECT_FALSE(bad);
    // Parse errors must be in the serializer's own words, without the JSON library's exception
    // prefix.
    EXPECT_EQ(bad.Message.find("[json.exception"), std::string::npos) << bad.Message;
}

}  // namespace

namespace {

// The keeper table form: ids in table order, each holding its rows.
struct RowHolder {
    std::vector<jsontest::InventoryRow> Items;
    static void Describe(engine::reflect::TypeBuilder<RowHolder>& type) { type.Field("Items", &RowHolder::Items); }
};

// A vector of string and value pairs is written as a JSON object, so each id becomes a key and the
// table keeps its own order, which a std::map would not.
struct KeeperTable {
    std::string Type;
    std::vector<std::pair<std::string, RowHolder>> Items;
    static void Describe(engine::reflect::TypeBuilder<KeeperTable>& type) {
        type.Field("Type", &KeeperTable::Type).Field("Items", &KeeperTable::Items);
    }
};

TEST(JsonKeeperForm, WritesIdsInTableOrderAndReadsEmptyListsBack) {
    KeeperTable table;
    table.Type = "InventoryKeeper";
    jsontest::InventoryRow gold;
    gold.Id = "gold";
    gold.Count = {12};
    gold.SetActive(false);
    // "!" sorts before letters, so writing "!farm" second shows that the ids are not sorted. Its
    // holder is empty and must still appear with an empty list.
    table.Items = {{"gold", RowHolder{{gold}}}, {"!farm", RowHolder{}}};
    std::string text = ToText(table, {.OmitDefaults = true});
    // MaxCount shows the constructor's 100, while Active, which is false, and the unset BoostEnd
    // are left out.
    EXPECT_EQ(text, R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":12.0,"MaxCount":100.0}]},)"
                    R"("!farm":{"Items":[]}}})");

    KeeperTable back;
    ASSERT_TRUE(JsonSerializer::ReadWithTypeDefaults(text, back));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0].first, "gold");
    ASSERT_EQ(back.Items[0].second.Items.size(), 1u);
    // The text has no Active for this row. The type-default rule must therefore reach rows created
    // inside nested lists, or the constructor's true would show here.
    EXPECT_FALSE(back.Items[0].second.Items[0].GetActive());
    EXPECT_EQ(back.Items[1].first, "!farm");
    EXPECT_TRUE(back.Items[1].second.Items.empty());
}

}  // namespace
