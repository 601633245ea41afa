/*
 * Checks run-time reflection on the sample row types: describing types, reading and writing fields
 * by name with conversion, creating objects from class names, and the invariant date text. Reads
 * that cannot be answered give an empty optional; writes that cannot be made give false, an error
 * text and an unchanged object. Lookups follow the run-time type of the object, so a reference to
 * the base reaches the derived fields. Class names are kept per base type, and the tests rely on
 * the sample classes being registered beforehand.
 */
#include <gtest/gtest.h>

#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Fields.h"
#include "tests/engine/json/JsonTestTypes.h"

namespace {

using namespace engine::reflect;
using jsontest::InventoryRow;
using jsontest::KeeperRow;
using jsontest::Mode;
using jsontest::Resource;

// An unrelated base under which "Resource" is not registered, used to show that the registries of
// two bases are separate. The virtual destructor lets a derived object be deleted through it.
class OtherBase {
public:
    virtual ~OtherBase() = default;
};

// Keeps the order of the values, so comparing the result with a list checks order as well as
// content.
std::vector<std::string> Names(const std::vector<NamedValue>& values) {
    std::vector<std::string> names;
    for (const auto& v : values) names.push_back(v.Name());
    return names;
}

TEST(ReflectTypeInfo, DescribesNameBaseAndFieldsInDeclarationOrderBasesFirst) {
    const TypeInfo& type = TypeInfo::Of<InventoryRow>();
    EXPECT_EQ(type.Name(), "InventoryRow");
    // Stops the test on null, because the next line dereferences the base.
    ASSERT_NE(type.Base(), nullptr);
    EXPECT_EQ(type.Base()->Name(), "KeeperRow");
    EXPECT_TRUE(type.IsA(TypeInfo::Of<KeeperRow>()));
    // The relation runs one way: a derived type is its base, but not the reverse.
    EXPECT_FALSE(TypeInfo::Of<KeeperRow>().IsA(type));
    std::vector<std::string> names;
    for (const auto& f : type.AllFields()) names.push_back(f.Field->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Id", "Count", "MaxCount", "Active", "BoostEnd"}));
    EXPECT_TRUE(type.FindField("Active")->Field->IsProperty());
    // Custom means that the value goes through a converter, which is how Count, a struct with a
    // Stored float, can be read as a number or text.
    EXPECT_EQ(type.FindField("Count")->Field->Type().Kind, ValueKind::Custom);
    EXPECT_EQ(TypeDefaultOf(type.FindField("Active")->Field->Type()), Value(false));
    // This is the default of the field's type, not of the class: a newly built Resource holds 5 in
    // CountAtStart, yet the type default is 0.
    EXPECT_EQ(TypeDefaultOf(TypeInfo::Of<Resource>().FindField("CountAtStart")->Field->Type()), Value(0.0f));
    // Comparing addresses shows that lookup by name and by type reach the same TypeInfo object.
    EXPECT_EQ(TypeInfo::FindByName("Resource"), &TypeInfo::Of<Resource>());
}

TEST(ReflectFields, ReadsByNameAcrossBasesWithConversion) {
    Resource r;
    r.Id = "wood";
    r.CountAtStart = 2.5f;
    r.SortOrder = 42;
    const KeeperRow& asBase = r;  // lookups see the run-time type

    EXPECT_EQ(GetString(asBase, "Id"), "wood");
    EXPECT_EQ(GetBool(asBase, "IsRaw"), true);
    EXPECT_EQ(GetInt(asBase, "SortOrder"), 42);
    EXPECT_EQ(GetFloat(asBase, "CountAtStart"), 2.5f);
    EXPECT_EQ(GetInt(asBase, "CountAtStart"), 2);         // truncated
    EXPECT_EQ(GetString(asBase, "CountAtStart"), "2.5");
    EXPECT_EQ(GetString(asBase, "IsRaw"), "True");
    // An enum read as an integer gives its numeric value, here the one the constructor left in
    // place.
    EXPECT_EQ(GetInt(asBase, "Condition"), 2);
    EXPECT_EQ(GetString(asBase, "Note"), "constructor");
    EXPECT_EQ(GetInt(asBase, "Tag"), std::nullopt);        // "Raw" is not a number
    EXPECT_EQ(GetInt(asBase, "NoSuchField"), std::nullopt);
    // An empty optional field reads like a missing one: both give nullopt.
    r.Note.reset();
    EXPECT_EQ(GetString(asBase, "Note"), std::nullopt);

    InventoryRow item;
    item.Count = {0.1f};
    EXPECT_EQ(GetBool(item, "Active"), true);  // through the getter
    EXPECT_EQ(GetFloat(item, "Count"), 0.1f);  // through the converter
    // The text is the short decimal form, not the longer expansion of the nearest float to 0.1.
    EXPECT_EQ(GetString(item, "Count"), "0.1");
}

TEST(ReflectFields, EnumeratesOwnFieldsOrWithBases) {
    Resource r;
    r.Id = "stone";
    const KeeperRow& asBase = r;
    // OwnOnly refers to the run-time type: the fields listed are those of Resource although the
    // reference is to KeeperRow.
    EXPECT_EQ(Names(GetFieldValues(asBase, FieldScope::OwnOnly)),
              (std::vector<std::string>{"Tag", "IsRaw", "CountAtStart", "SortOrder", "Condition", "Note"}));
    auto all = GetFieldValues(asBase, FieldScope::WithBases);
    // Six own fields plus the inherited Id, which comes first and moves CountAtStart from index 2
    // to index 3.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].Name(), "Id");
    EXPECT_EQ(std::get<std::string>(all[0].Value), "stone");
    EXPECT_EQ(std::get<float>(all[3].Value), 5.0f);
}

TEST(ReflectFields, SetsByNameAndRefusesBadValuesWithoutChange) {
    Resource r;
    struct Case {
        const char* Field;
        Value Input;
        bool Accepted;
    };
    // The cases run in order on one object, so accepted values stay and are checked after the
    // loop.
    const Case cases[] = {
        {"CountAtStart", std::string("12.5"), true},
        {"CountAtStart", std::string("abc"), false},
        {"CountAtStart", 1e40, false},                  // beyond float
        {"CountAtStart", std::string("NaN"), false},
        {"SortOrder", std::string("-3"), true},
        {"SortOrder", 3.5, false},                      // a fraction
        {"SortOrder", 3e9, false},                      // beyond int32
        {"IsRaw", std::string("false"), true},
        {"IsRaw", std::string("yes"), false},
        {"Condition", std::string("IfNot"), true},
        {"Condition", std::string("Sideways"), false},
        {"Note", std::monostate{}, true},
        {"Id", 7.0, true},                              // numbers become text
        {"Missing", std::string("1"), false},
    };
    for (const Case& c : cases) {
        // Copied anew for each case, so a refused write is compared with what earlier cases left:
        // after "abc" is refused, CountAtStart must still be 12.5.
        Resource before = r;
        std::string error;
        bool ok = SetValue(r, c.Field, c.Input, &error);
        EXPECT_EQ(ok, c.Accepted) << c.Field << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.Field;
            EXPECT_EQ(r.CountAtStart, before.CountAtStart);
            EXPECT_EQ(r.SortOrder, before.SortOrder);
            EXPECT_EQ(r.IsRaw, before.IsRaw);
            EXPECT_EQ(r.Condition, before.Condition);
        }
    }
    EXPECT_EQ(r.CountAtStart, 12.5f);
    EXPECT_EQ(r.SortOrder, -3);
    EXPECT_FALSE(r.IsRaw);
    EXPECT_EQ(r.Condition, Mode::IfNot);
    EXPECT_FALSE(r.Note.has_value());
    // A whole number turns into text without a decimal point, so 7.0 becomes "7".
    EXPECT_EQ(r.Id, "7");

    InventoryRow item;
    // Boolean text is accepted with a capital here and in lower case in the table above.
    EXPECT_TRUE(SetFromString(item, "Active", "False"));  // through the setter
    EXPECT_FALSE(item.GetActive());
    EXPECT_TRUE(SetFromNumber(item, "Count", 3));
    EXPECT_EQ(item.Count.Stored, 3.0f);
}

TEST(ReflectFields, NarrowIntegersAreRangeChecked) {
    jsontest::Purchase p;
    EXPECT_TRUE(SetFromNumber(p, "Quantity", 255));
    // The refusal leaves 255 in place; cutting 300 down to eight bits would have stored 44.
    EXPECT_FALSE(SetFromNumber(p, "Quantity", 300));
    EXPECT_FALSE(SetFromNumber(p, "Quantity", -1));
    EXPECT_EQ(p.Quantity, 255);
}

TEST(ReflectClassRegistry, CreatesRegisteredClassesByNameOnly) {
    std::unique_ptr<KeeperRow> row = ClassRegistry<KeeperRow>::Create("InventoryRow");
    ASSERT_NE(row, nullptr);
    // The cast shows that the object really is the derived class and not a plain KeeperRow.
    EXPECT_NE(dynamic_cast<InventoryRow*>(row.get()), nullptr);
    EXPECT_EQ(ClassRegistry<KeeperRow>::Create("Resource")->Id, "");

    // An unknown or empty name gives null, which callers have to check.
    EXPECT_EQ(ClassRegistry<KeeperRow>::Create("NoSuchKeeper"), nullptr);
    EXPECT_EQ(ClassRegistry<KeeperRow>::Create(""), nullptr);
    // Registered for another base: not visible here.
    EXPECT_EQ(ClassRegistry<OtherBase>::Create("Resource"), nullptr);
    // A name already taken under the same base is refused, and the result says so.
    EXPECT_FALSE(ClassRegistry<KeeperRow>::Register("Resource", [] { return std::make_unique<Resource>(); }));
}

TEST(ReflectDateTimeText, InvariantFormReadsBackAndRejectsNonsense) {
    auto date = engine::DateTime::FromParts(2026, 12, 18, 3, 6, 3);
    ASSERT_TRUE(date);
    // Month comes before day, and each part is padded with zeros to a fixed width.
    EXPECT_EQ(DateTimeText::FormatInvariant(*date), "12/18/2026 03:06:03");
    EXPECT_EQ(DateTimeText::ParseInvariant("12/18/2026 03:06:03"), date);
    EXPECT_EQ(DateTimeText::FormatInvariant(engine::DateTime()), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTimeText::ParseInvariant("13/18/2026 03:06:03"), std::nullopt);
    // The time part is required, so a date alone is refused.
    EXPECT_EQ(DateTimeText::ParseInvariant("12/18/2026"), std::nullopt);
}

}  // namespace
